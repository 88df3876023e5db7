// The page at home on a phone, in Debian's chromium headless as a phone:
// the phone's keyboard in the challenge, the safe area, a hidden page, long
// press and double tap, sound after the first touch, and the side menu
// brought back at once after a choice. Touches are real
// ones at the elements' bounds.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { SITE, element, elements, launch, open, phone, pressable, serve, tap, textOf, waitScreen } from "./lib.mjs";
import { MODES, startGame } from "./player.mjs";
import { loadAnswers } from "./answers.mjs";

const ANSWERS = loadAnswers();
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let browser, server;
before(async () => {
  assert.ok(fs.existsSync(path.join(SITE, "vorla-trivia.wasm")), `no page built in ${SITE} (scripts/web.sh --build-only)`);
  browser = await launch();
  server = await serve();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function until(what, check, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const got = await check();
    if (got) return got;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

// The main screen once the first visit's daily coins have landed and their
// toast is gone (it lies over the buttons).
async function quietMain(page) {
  await waitScreen(page, "MainScene");
  await until("the daily toast to go", async () => !(await elements(page)).some((e) => e.path.startsWith("CanvasToast")), 15000);
}

// A finger held on an element's middle for ms, through the browser's own touch events.
async function hold(page, p, ms) {
  const e = await element(page, p);
  assert.ok(pressable(e, page.viewportSize()), `${p} on the screen`);
  const cdp = await page.context().newCDPSession(page);
  const point = { x: e.x + e.width / 2, y: e.y + e.height / 2 };
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
  await sleep(ms);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

const typingFocused = (page) => page.evaluate(() => document.activeElement && document.activeElement.id === "typing");
const fieldText = async (page) => textOf(await elements(page), "Canvas/InputField/Text");

// A letter composed by the keyboard: an accent first, then the letter it makes.
async function compose(cdp, accent, letter) {
  await cdp.send("Input.imeSetComposition", { text: accent, selectionStart: 1, selectionEnd: 1 });
  await cdp.send("Input.imeSetComposition", { text: letter, selectionStart: 1, selectionEnd: 1 });
  await cdp.send("Input.insertText", { text: letter });
}

const ACUTE = { a: "á", e: "é", i: "í", o: "ó", u: "ú" };

describe("web page at home on a phone", () => {
  test("the challenge's field takes the phone's keyboard: composed letters, Backspace, a closed keyboard; the word is judged", async () => {
    const ctx = await phone(browser);
    const page = await ctx.newPage();
    const errors = await open(page, server.url + "?seed=21");
    await quietMain(page);
    // (The bottom of the mode's button lies under the game services' panel.)
    const mode = await element(page, "Canvas/ButtonMode6");
    await page.touchscreen.tap(mode.x + mode.width / 2, mode.y + mode.height * 0.25);
    await waitScreen(page, "GameSceneReto");
    await until("a word to guess", async () => textOf(await elements(page), "Canvas/Prefix/TextPrefix"));
    const list = await elements(page);
    const word = ANSWERS.get(textOf(list, "Canvas/Question/TextQuestion"));
    assert.ok(word, "the player knows the word");

    const box = await tap(page, "Canvas/InputField");
    assert.ok(await typingFocused(page), "a press on the field gives the page's input the focus");
    // Over the field, where the browser keeps it in sight above the keyboard.
    await until("the input over the field", () => page.evaluate((f) => {
      const r = document.activeElement.getBoundingClientRect();
      return Math.abs(r.x - f.x) < 2 && Math.abs(r.y - f.y) < 2 && Math.abs(r.width - f.width) < 2;
    }, box));
    // A wrong guess is judged wrong.
    await page.keyboard.type("xq");
    await until("the guess in the field", async () => (await fieldText(page)) === "xq");
    await tap(page, "Canvas/ButtonValidate");
    await until("the guess judged wrong", async () => (await elements(page)).some((e) => e.path === "Canvas/InputField/ImageWrong"));

    // The word, with a mistake taken back and one vowel composed with its
    // accent (the game reads an accent on a plain vowel as the vowel).
    await tap(page, "Canvas/InputField");
    assert.ok(await typingFocused(page), "the field takes the keyboard again");
    for (let i = 0; i < 2; i++) await page.keyboard.press("Backspace");
    await until("the field emptied by Backspace", async () => (await fieldText(page)) === "");
    const letters = Array.from(word);
    let at = letters.findIndex((c) => ACUTE[c.normalize("NFD")[0].toLowerCase()] && c.normalize("NFD").length > 1);
    if (at < 0) at = letters.findIndex((c) => ACUTE[c.toLowerCase()]);
    assert.ok(at >= 0, `a vowel to compose in ${word}`);
    const composed = ACUTE[letters[at].normalize("NFD")[0].toLowerCase()];
    const typed = [...letters.slice(0, at), composed, ...letters.slice(at + 1)].join("");
    const cdp = await ctx.newCDPSession(page);
    await page.keyboard.type(letters.slice(0, at).join("") + "z");
    await page.keyboard.press("Backspace");
    await compose(cdp, "´", composed);
    // The keyboard is closed halfway: what was typed stays, and the rest
    // goes after it once the field is pressed again.
    await page.evaluate(() => document.activeElement.blur());
    await sleep(300);
    assert.equal(await fieldText(page), typed.slice(0, at) + composed, "closing the keyboard keeps the letters");
    await tap(page, "Canvas/InputField");
    await page.keyboard.type(letters.slice(at + 1).join(""));
    // Exactly what was typed: nothing twice, no accent lost.
    await until(`"${typed}" in the field`, async () => (await fieldText(page)) === typed);
    const before = textOf(await elements(page), "Canvas/Score/Text");
    await tap(page, "Canvas/ButtonValidate");
    await until("the word judged right", async () => textOf(await elements(page), "Canvas/Score/Text") !== before, 8000);
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  test("a hidden page stops the clocks; shown again, the game goes on", async () => {
    const ctx = await phone(browser);
    const page = await ctx.newPage();
    await open(page, server.url + "?seed=23");
    await quietMain(page);
    await startGame(page, MODES.find((m) => m.name === "ten questions"));
    // The time bar, as drawn.
    const barBox = await element(page, "Canvas/TimeBarBack");
    const clip = { x: barBox.x, y: barBox.y, width: barBox.width, height: barBox.height };
    const bar = async () => (await page.screenshot({ clip })).toString("base64");
    const full = await bar();
    await until("the clock to run", async () => (await bar()) !== full);
    // Headless chromium has no way to hide a page: the page is told so as a
    // browser tells it (a phone's browser, a tab put in the background).
    const setVisibility = (state) => page.evaluate((s) => {
      Object.defineProperty(document, "visibilityState", { value: s, configurable: true });
      Object.defineProperty(document, "hidden", { value: s === "hidden", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, state);
    await setVisibility("hidden");
    await sleep(300);
    const hiddenAt = await bar();
    await sleep(2500);
    assert.equal(await bar(), hiddenAt, "the clock stood still while hidden");
    assert.equal(await page.evaluate(() => window.vorla.screen()), "GameSceneDiez");
    await setVisibility("visible");
    await until("the clock to run again", async () => (await bar()) !== hiddenAt, 8000);
    await ctx.close();
  });

  test("no button under a notch or the home indicator, in portrait and landscape", async () => {
    const ctx = await phone(browser);
    const page = await ctx.newPage();
    await open(page, server.url + "?seed=25");
    await quietMain(page);
    const cdp = await ctx.newCDPSession(page);
    for (const [w, h, insets] of [[390, 844, { top: 130, bottom: 60 }], [844, 390, { left: 150, right: 60, bottom: 40 }]]) {
      await page.setViewportSize({ width: w, height: h });
      await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
      const safe = { left: insets.left || 0, top: insets.top || 0, right: w - (insets.right || 0), bottom: h - (insets.bottom || 0) };
      // (The folded side menu waits above the picture, out of sight.)
      const onScreen = (e) => e.button && pressable(e, { width: w, height: h }) && !e.path.startsWith("Canvas/Menu/VerticalLayout/");
      const inside = (e) => e.x >= safe.left - 0.5 && e.y >= safe.top - 0.5 && e.x + e.width <= safe.right + 0.5 &&
                            e.y + e.height <= safe.bottom + 0.5;
      const buttons = await until(`the buttons clear of ${JSON.stringify(insets)}`, async () => {
        const shown = (await elements(page)).filter(onScreen);
        return shown.length >= 6 && shown.every(inside) ? shown : null;
      }).catch(async (e) => {
        const out = (await elements(page)).filter((x) => onScreen(x) && !inside(x));
        throw new Error(`${e.message}: ${JSON.stringify(out)}`);
      });
      assert.ok(buttons.some((b) => b.path === "Canvas/ButtonMode1"));
    }
    // A press still lands where the button is drawn.
    await tap(page, "Canvas/ButtonMode4");
    await waitScreen(page, "GameSceneLlamada");
    await ctx.close();
  });

  test("long press and double tap by touch; sound starts with the first touch", async () => {
    const ctx = await phone(browser);
    // A phone's browser: Web Audio stays silent until a touch allows it.
    await ctx.addInitScript(() => {
      const Real = window.AudioContext || window.webkitAudioContext;
      if (!Real) return;
      window.__audio = [];
      const resume = Real.prototype.resume;
      Real.prototype.resume = function () {
        return navigator.userActivation.isActive ? resume.call(this) : Promise.resolve();
      };
      class PhoneAudio extends Real {
        constructor(...a) {
          super(...a);
          if (!navigator.userActivation.hasBeenActive) this.suspend();
          window.__audio.push(this);
        }
      }
      window.AudioContext = window.webkitAudioContext = PhoneAudio;
    });
    const page = await ctx.newPage();
    await open(page, server.url + "?seed=27");
    await quietMain(page);
    const running = () => page.evaluate(() => (window.__audio || []).some((c) => c.state === "running"));
    assert.equal(await running(), false, "no sound before a touch");

    // A long press on a mode tells what it is, and does not start it.
    await hold(page, "Canvas/ButtonMode1", 900);
    const toast = await until("a toast", async () => (await elements(page)).find((e) => e.path.startsWith("CanvasToast") && e.text));
    assert.ok(toast.text.length > 10, `the mode told: ${toast.text}`);
    await sleep(600);
    assert.equal(await page.evaluate(() => window.vorla.screen()), "MainScene", "the held mode did not start");
    await until("the toast to go", async () => !(await elements(page)).some((e) => e.path.startsWith("CanvasToast")), 8000);

    // A double tap on the logo opens the about dialog.
    const about = "Canvas/Dialogs/DialogAbout/Body/ImageBackground/ButtonOK";
    const aboutShown = async () => pressable(await element(page, about), page.viewportSize());
    assert.equal(await aboutShown(), false);
    const logo = await element(page, "Canvas/Logo");
    for (let i = 0; i < 2; i++) {
      await page.touchscreen.tap(logo.x + logo.width / 2, logo.y + logo.height / 2);
      await sleep(120);
    }
    await until("the about dialog", aboutShown, 5000);
    await tap(page, about);
    await until("the about dialog to close", async () => !(await aboutShown()), 5000);

    await until("sound after the touches", running, 5000);
    await ctx.close();
  });

  test("the side menu comes back at a tap while it still slides away after Share", async () => {
    const ctx = await phone(browser);
    const page = await ctx.newPage();
    await open(page, server.url);
    await quietMain(page);
    const entry = "Canvas/Menu/VerticalLayout/ButtonShare";
    const down = async () => {
      const e = await element(page, entry);
      return pressable(e, page.viewportSize()) && (await element(page, "Canvas/Menu/MenuShade")) !== null;
    };
    await tap(page, "Canvas/Menu/ButtonMenu");
    await until("the menu", down, 5000);
    await tap(page, entry);  // no share sheet here: copied, with a toast
    await tap(page, "Canvas/Menu/ButtonMenu");
    await until("the menu again", down, 5000);
    await sleep(800);
    assert.ok(await down(), "the menu closed again by itself");
    await ctx.close();
  });
});
