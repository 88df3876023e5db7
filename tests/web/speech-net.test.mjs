// The page's ties to the browser around it, in chromium as a phone: reading
// aloud through speechSynthesis, announcements fetched from another origin,
// and sharing.
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { SITE, elements, launch, open, phone, pressable, serve, tap, textOf, waitScreen } from "./lib.mjs";
import { MODES, backToMain, startGame } from "./player.mjs";

const TEN = MODES.find((m) => m.screen === "GameSceneDiez");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let browser, site;
before(async () => {
  assert.ok(fs.existsSync(path.join(SITE, "vorla-trivia.wasm")), `no page built in ${SITE} (scripts/web.sh --build-only)`);
  browser = await launch();
  site = await serve();
});
after(async () => {
  await browser?.close();
  await site?.close();
});

// The browser's own speechSynthesis, observed: the voices it offers are set
// by the test (none at first, as chromium hands them out late with a
// voiceschanged event) and every utterance the game speaks is noted on its
// way to the real speak(); so is the text of every copy.
function observeSpeech(voices) {
  let offered = [];
  const publish = (list) => {
    offered = list.map((v) => ({ voiceURI: v.name, localService: true, default: false, ...v }));
    speechSynthesis.dispatchEvent(new Event("voiceschanged"));
  };
  speechSynthesis.getVoices = () => offered;
  setTimeout(() => publish(voices), 300);
  window.offerVoices = publish;
  window.spoken = [];
  window.cancels = 0;
  const speak = speechSynthesis.speak.bind(speechSynthesis);
  speechSynthesis.speak = (u) => {
    window.spoken.push({ lang: u.lang, text: u.text });
    return speak(u);
  };
  // What a copy puts on the clipboard: the selection it copies.
  document.addEventListener("copy", () => {
    const e = document.activeElement;
    window.copied = e && "value" in e ? e.value.slice(e.selectionStart, e.selectionEnd) : String(getSelection());
  });
  const cancel = speechSynthesis.cancel.bind(speechSynthesis);
  speechSynthesis.cancel = () => {
    window.cancels++;
    return cancel();
  };
}

const withText = (list, text) => list.find((e) => e.text === text);

async function waitFor(page, what, check, timeout = 10000) {
  const until = Date.now() + timeout;
  for (;;) {
    const got = await check();
    if (got) return got;
    if (Date.now() > until) throw new Error(`no ${what}`);
    await sleep(100);
  }
}

const NO_VOICE = "La lectura en voz alta no está disponible en este idioma";

describe("the page and the browser around it", () => {
  test("the speaker reads in the language's voice, says when there is none, and stops when hidden; share falls back to the clipboard", async () => {
    const ctx = await phone(browser);
    await ctx.addInitScript(observeSpeech, [
      { lang: "es-MX", name: "Paulina", default: true },
      { lang: "es-ES", name: "Monica" },
      { lang: "en-GB", name: "Daniel" },
    ]);
    const page = await ctx.newPage();
    const errors = await open(page, site.url);
    await startGame(page, TEN);
    const spoken = () => page.evaluate(() => window.spoken);

    // The game plays in Spanish at first: the voice of Spain, over the
    // browser's default.
    await tap(page, "Canvas/Question/SpeakerButton");
    const first = await waitFor(page, "utterance", async () => (await spoken())[0]);
    assert.equal(first.lang, "es-ES");
    const question = textOf(await elements(page), "Canvas/Question/TextQuestion");
    assert.ok(first.text.startsWith(question.replace(/\s+/g, " ").trim().slice(0, 20)), `${first.text} | ${question}`);

    // Each press cuts off what is being read; without the locale's own
    // voice one of its language reads; with none, a toast says so.
    const cases = [
      { voices: [{ lang: "en-GB", name: "Daniel" }, { lang: "es-MX", name: "Paulina" }], lang: "es-MX" },
      { voices: [{ lang: "en-GB", name: "Daniel" }], lang: null },
    ];
    for (const c of cases) {
      await page.evaluate((v) => window.offerVoices(v), c.voices);
      const [before, cancelsBefore] = await page.evaluate(() => [window.spoken.length, window.cancels]);
      await tap(page, "Canvas/Question/SpeakerButton");
      if (c.lang) {
        const said = await waitFor(page, `utterance in ${c.lang}`, async () => (await spoken())[before]);
        assert.equal(said.lang, c.lang);
        assert.ok((await page.evaluate(() => window.cancels)) > cancelsBefore, "the new text did not stop the old");
      } else {
        await waitFor(page, "toast", async () => withText(await elements(page), NO_VOICE));
        assert.equal((await spoken()).length, before, "spoken with no voice for the language");
      }
    }

    // A hidden page stops reading.
    const cancels = await page.evaluate(() => window.cancels);
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      document.dispatchEvent(new Event("visibilitychange"));
      delete document.hidden;
      document.dispatchEvent(new Event("visibilitychange"));
    });
    assert.ok((await page.evaluate(() => window.cancels)) > cancels, "still reading on a hidden page");

    // No share sheet in this browser: the clipboard and the desktop's toast;
    // then a browser with one gets the text there.
    await backToMain(page);
    const share = async () => {
      await tap(page, "Canvas/Menu/ButtonMenu");
      const entry = "Canvas/Menu/VerticalLayout/ButtonShare";
      await waitFor(page, "menu", async () => pressable((await elements(page)).find((e) => e.path === entry), page.viewportSize()));
      await tap(page, entry);
    };
    assert.equal(await page.evaluate(() => typeof navigator.share), "undefined");
    await share();
    await waitFor(page, "copied toast", async () => withText(await elements(page), "Copiado al portapapeles"));
    const copied = await page.evaluate(() => window.copied);
    assert.match(copied, /play\.google\.com\/store\/apps\/details\?id=com\.vorla\.trivia/);
    await page.evaluate(() => {
      navigator.share = (data) => {
        window.shared = data;
        return Promise.resolve();
      };
    });
    await waitFor(page, "the toast to go", async () => !withText(await elements(page), "Copiado al portapapeles"));
    await share();
    const shared = await waitFor(page, "share sheet", () => page.evaluate(() => window.shared));
    assert.equal(shared.text, copied);
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  test("an announcement from a host that allows the page's origin is shown; one from a host that does not is ignored", async () => {
    const message = (text) => `["41","4","com.vorla.trivia","${text}","-","-"]`;
    const hosts = [
      { text: "Ten new themes to play", cors: true },
      { text: "Nobody reads this one", cors: false },
    ];
    const origin = new URL(site.url).origin;
    for (const h of hosts) {
      h.asked = 0;
      h.server = http.createServer((req, res) => {
        h.asked++;
        const headers = { "Content-Type": "application/json" };
        if (h.cors) headers["Access-Control-Allow-Origin"] = origin;
        res.writeHead(200, headers);
        res.end(message(h.text));
      });
      await new Promise((r) => h.server.listen(0, "127.0.0.1", r));
      h.url = `http://127.0.0.1:${h.server.address().port}/messages.json`;
    }
    try {
      // Both at once: the first load fetches and keeps, the next one shows.
      await Promise.all(hosts.map(async (h) => {
        const ctx = await phone(browser);
        await ctx.addInitScript((url) => { window.vorlaConfig = { "notifications.endpoint": url }; }, h.url);
        const page = await ctx.newPage();
        const errors = await open(page, site.url);
        await waitFor(page, "request", () => h.asked > 0, 20000);
        await sleep(1500);  // kept in the storage within a second
        await page.reload();
        await waitScreen(page, "MainScene");
        await waitFor(page, "second request", () => h.asked > 1, 20000);
        await sleep(500);
        const list = await elements(page);
        h.shown = !!withText(list, h.text);
        h.errors = errors;
        await ctx.close();
      }));
      for (const h of hosts) {
        assert.equal(h.shown, h.cors, `${h.text}: shown ${h.shown}`);
        assert.deepEqual(h.errors, []);
      }
    } finally {
      await Promise.all(hosts.map((h) => new Promise((r) => h.server.close(r))));
    }
  });
});
