// The web page in Debian's chromium, headless, as a phone (390x844 CSS
// pixels, device scale 3, touch): every mode played by touch, what is shown
// kept over reloads and closes, rotation, and the pages for what a browser
// lacks.
import assert from "node:assert/strict";
import path from "node:path";
import { describe, test } from "node:test";

import { SHOTS, SITE, elements, number, open, phone, pressable, serve, settled, sharedBrowser, tap, textOf, waitScreen } from "./lib.mjs";
import { MODES, backToMain, playGame, startGame } from "./player.mjs";

const TRIALS = Number(process.env.VORLA_WEB_CLOSE_TRIALS || 20);
// Each award trial plays a whole game first.
const AWARD_TRIALS = Number(process.env.VORLA_WEB_AWARD_TRIALS || 4);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let browser, server;
sharedBrowser((b, s) => { browser = b; server = s; });

const mainCoins = async (page) => number(textOf(await elements(page), "Canvas/Coins/TextCoins"));

// The main screen's counter once the first visit's coin rains have landed.
async function settledCoins(page) {
  let last = await mainCoins(page), same = 0;
  while (same < 6) {
    await sleep(250);
    const now = await mainCoins(page);
    same = now === last ? same + 1 : 0;
    last = now;
  }
  return last;
}

// The files of the page's storage (IndexedDB, as IDBFS keeps them).
function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const r = indexedDB.open("/data");
    r.onerror = () => reject(r.error);
    r.onsuccess = () => {
      const db = r.result;
      const keys = db.transaction("FILE_DATA").objectStore("FILE_DATA").getAllKeys();
      keys.onsuccess = () => { db.close(); resolve(keys.result.map(String)); };
      keys.onerror = () => reject(keys.error);
    };
  }));
}

describe("web page on a phone", () => {
  test("every mode plays by touch; coins, score and best are shown, stored and kept over a reload", async () => {
    const ctx = await phone(browser);
    const page = await ctx.newPage();
    const errors = await open(page, server.url + "?seed=7");
    await settled(page);
    await page.screenshot({ path: path.join(SHOTS, "web_main.png") });
    let coins = await settledCoins(page);
    const bests = {};
    for (const mode of MODES) {
      const r = await playGame(page, mode);
      assert.ok(Number.isInteger(r.score) && r.score >= 0, `${mode.name}: a score is shown (${JSON.stringify(r)})`);
      assert.ok(Number.isInteger(r.best) && r.best >= r.score, `${mode.name}: the best is at least the score`);
      if (bests[mode.n] !== undefined) assert.equal(r.best, Math.max(bests[mode.n], r.score));
      bests[mode.n] = r.best;
      assert.ok(r.before >= coins, `${mode.name}: no coin lost between games`);
      assert.ok(r.atFinish >= r.before && r.atFinish <= r.coins, `${mode.name}: the counter only rises to the award`);
      assert.equal(r.coins, r.before + (r.score >= 2 ? 20 : 0),
        `${mode.name}: the award is paid once (the counter showed [where, coins, ms]: ${JSON.stringify(r.seen)})`);
      coins = r.coins;
      await backToMain(page);
      assert.equal(await mainCoins(page), coins, `${mode.name}: the main screen shows the coins`);
    }
    await page.reload();
    await page.evaluate(() => window.vorla.ready);
    await waitScreen(page, "MainScene");
    assert.equal(await settledCoins(page), coins, "the coins are kept over a reload");
    // The best scores are the leaderboards' too, kept over the reload.
    await tap(page, "Canvas/SignInPanel/PanelSignedIn/ButtonLeaderBoard");
    await sleep(800);
    const board = (await elements(page)).map((e) => e.text).join("\n");
    const shownNumbers = new Set(board.split("\n").map(number));
    for (const [n, best] of Object.entries(bests))
      if (best > 0) assert.ok(shownNumbers.has(best), `mode ${n}: best ${best} on the leaderboards:\n${board}`);
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  test("a question and the main screen in portrait and landscape; turning the phone keeps the game", async () => {
    const ctx = await phone(browser);
    const page = await ctx.newPage();
    await open(page, server.url + "?seed=11");
    await settledCoins(page);
    await startGame(page, MODES.find((m) => m.n === 2));
    await settled(page);
    const question = textOf(await elements(page), "Canvas/Question/TextQuestion");
    assert.ok(question && question.length > 5, "a question is shown");
    await page.screenshot({ path: path.join(SHOTS, "web_question.png") });
    await page.setViewportSize({ width: 844, height: 390 });
    await settled(page);
    const wide = await elements(page);
    assert.equal(textOf(wide, "Canvas/Question/TextQuestion"), question, "the same question after turning");
    for (const e of wide.filter((x) => /^Canvas\/ButtonAnswer\d$/.test(x.path))) {
      assert.ok(pressable(e, { width: 844, height: 390 }), `${e.path} on the landscape screen`);
      assert.ok(e.x >= -1 && e.x + e.width <= 845 && e.y >= -1 && e.y + e.height <= 391, `${e.path} inside it: ${JSON.stringify(e)}`);
    }
    const size = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
    assert.deepEqual(size, [844 * 3, 390 * 3], "the canvas is drawn at device pixels");
    await page.screenshot({ path: path.join(SHOTS, "web_question_landscape.png") });
    await tap(page, "Canvas/ButtonAnswer1");
    await page.setViewportSize({ width: 390, height: 844 });
    await sleep(700);
    assert.equal(await page.evaluate(() => window.vorla.screen()), "GameSceneDiez");
    await backToMain(page);
    await page.setViewportSize({ width: 844, height: 390 });
    await settled(page);
    await page.screenshot({ path: path.join(SHOTS, "web_main_landscape.png") });
    await ctx.close();
  });

  test(`closing the page at random moments of games keeps the store whole and every coin shown (${TRIALS} trials)`, async () => {
    const ctx = await phone(browser);
    let seed = 1000;
    const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
    const quick = MODES.filter((m) => ["ten questions", "duel", "last call"].includes(m.name));
    for (let trial = 0; trial < TRIALS; trial++) {
      const page = await ctx.newPage();
      await open(page, server.url + `?seed=${trial + 1}`);
      const shown = [];  // [time, coins on screen]
      let stop = false;
      const watch = (async () => {
        while (!stop) {
          const c = number(textOf(await elements(page).catch(() => []), "Canvas/Coins/TextCoins"));
          if (Number.isInteger(c)) shown.push([Date.now(), c]);
          await sleep(100);
        }
      })();
      const mode = quick[trial % quick.length];
      const started = Date.now();
      const closeAt = started + 300 + random() * 9000;
      const game = playGame(page, mode).catch(() => {});
      while (Date.now() < closeAt) await sleep(50);
      stop = true;
      await watch;
      // Half the trials are a tab the phone ends without a word (no pagehide).
      const crash = trial % 2 === 1;
      // (A crashed page may never answer a call: none is waited for long.)
      const briefly = (p) => Promise.race([p.catch(() => {}), sleep(3000)]);
      if (crash) {
        const cdp = await ctx.newCDPSession(page);
        await briefly(cdp.send("Page.crash"));
      }
      await briefly(page.close({ runBeforeUnload: false }));
      await briefly(game);
      const closed = Date.now();
      // Everything shown at least a second before the close is stored.
      const acknowledged = Math.max(0, ...shown.filter(([t]) => t <= closed - 1000).map(([, c]) => c));
      const again = await ctx.newPage();
      await open(again, server.url + `?seed=${trial + 101}`);
      const files = await storedFiles(again);
      assert.ok(files.some((f) => f.endsWith("/preferences.sqlite")), `trial ${trial}: the store is there`);
      assert.ok(!files.some((f) => f.includes(".corrupt-")), `trial ${trial}: the store was not set aside: ${files}`);
      const coins = await mainCoins(again);
      assert.ok(coins >= acknowledged, `trial ${trial} (${mode.name}, ${crash ? "crash" : "close"}): ` +
                `${coins} coins after reopening, ${acknowledged} were shown`);
      console.log(`# trial ${trial}: ${mode.name}, ${crash ? "crashed" : "closed"} after ${closed - started} ms, ` +
                  `${acknowledged} coins shown, ${coins} kept`);
      await again.close();
    }
    await ctx.close();
  });

  test(`closing the page during the finish screen's award keeps the award (${AWARD_TRIALS} trials)`, async () => {
    const ctx = await phone(browser);
    let seed = 77;
    const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
    // The shortest games to a finish.
    const quick = MODES.filter((m) => ["calculator", "duel"].includes(m.name));
    for (let trial = 0; trial < AWARD_TRIALS; trial++) {
      const mode = quick[Math.floor(trial / 2) % quick.length];
      const page = await ctx.newPage();
      await open(page, server.url + `?seed=${trial + 301}`);
      const shown = [];  // [time, coins on screen]
      let inGame = NaN, finishAt = 0, score = NaN, stop = false;
      const watch = (async () => {
        while (!stop) {
          const list = await elements(page).catch(() => []);
          const screen = await page.evaluate(() => window.vorla.screen()).catch(() => "");
          const c = number(textOf(list, "Canvas/Coins/TextCoins"));
          if (Number.isInteger(c)) shown.push([Date.now(), c]);
          if (screen === mode.screen && Number.isInteger(c)) inGame = c;
          if (screen === "FinishScene" && !finishAt && textOf(list, "Canvas/Card/TextActual")) {
            finishAt = Date.now();
            score = number(textOf(list, "Canvas/Card/TextActual"));
          }
          await sleep(100);
        }
      })();
      const game = playGame(page, mode).catch(() => {});
      const deadline = Date.now() + 120000;
      while (!finishAt && Date.now() < deadline) await sleep(50);
      assert.ok(finishAt, `trial ${trial}: the finish screen`);
      // Across the coin rain (a second's wait, then a coin every tenth), each
      // trial at a random moment of its own stretch of it.
      const closeAt = finishAt + ((trial + random()) / AWARD_TRIALS) * 3500;
      while (Date.now() < closeAt) await sleep(20);
      stop = true;
      await watch;
      const crash = trial % 2 === 1;
      const closing = Date.now();
      const briefly = (p) => Promise.race([p.catch(() => {}), sleep(3000)]);
      if (crash) {
        const cdp = await ctx.newCDPSession(page);
        await briefly(cdp.send("Page.crash"));
      }
      await briefly(page.close({ runBeforeUnload: false }));
      await briefly(game);
      const acknowledged = Math.max(0, ...shown.filter(([t]) => t <= closing - 1000).map(([, c]) => c));
      // The finish screen shown a second before the close: its award with it.
      const award = closing - finishAt >= 1000 && score >= 2 ? 20 : 0;
      const again = await ctx.newPage();
      await open(again, server.url + `?seed=${trial + 401}`);
      const files = await storedFiles(again);
      assert.ok(!files.some((f) => f.includes(".corrupt-")), `trial ${trial}: the store was not set aside: ${files}`);
      const coins = await mainCoins(again);
      const why = `trial ${trial} (${mode.name}, ${crash ? "crash" : "close"} ${closing - finishAt} ms into the finish, score ${score}): ` +
                  `${coins} coins after reopening, ${inGame} in the game, ${acknowledged} shown`;
      assert.ok(coins >= acknowledged, why);
      assert.ok(coins >= inGame + award, why);
      console.log(`# award trial ${trial}: ${why}`);
      await again.close();
    }
    await ctx.close();
  });

  test("without storage the game plays and says its progress is not kept", async () => {
    const ctx = await phone(browser);
    await ctx.addInitScript(() => { Object.defineProperty(window, "indexedDB", { value: undefined }); });
    const page = await ctx.newPage();
    await open(page, server.url + "?seed=3");
    assert.equal(await page.evaluate(() => window.vorla.storageAvailable()), false);
    let said = false;
    for (let i = 0; i < 40 && !said; i++) {
      said = (await elements(page)).some((e) => /progres|progress/i.test(e.text));
      await sleep(100);
    }
    assert.ok(said, "a notice says the progress cannot be saved");
    await tap(page, "Canvas/ButtonMode4");
    await waitScreen(page, "GameSceneLlamada");
    await ctx.close();
  });

  test("a browser without WebGL or WebAssembly gets a page that says so", async () => {
    for (const script of [
      () => { HTMLCanvasElement.prototype.getContext = () => null; },
      () => { delete window.WebAssembly; },
    ]) {
      const ctx = await phone(browser);
      await ctx.addInitScript(script);
      const page = await ctx.newPage();
      await page.goto(server.url);
      await page.waitForSelector("#message", { state: "visible", timeout: 10000 });
      assert.match(await page.textContent("#message"), /WebAssembly and WebGL/);
      await ctx.close();
    }
  });

  test("a cut or failed archive download installs nothing and is tried again", async () => {
    const hooks = { bank: (name, attempt) => (attempt === 1 ? "cut" : attempt === 2 ? "fail" : "ok") };
    const flaky = await serve(SITE, hooks);
    const ctx = await phone(browser);
    const page = await ctx.newPage();
    await open(page, flaky.url + "?seed=5");
    await page.waitForFunction(() => window.vorla.banksFetching() === 0, null, { timeout: 30000 });
    assert.ok([...flaky.attempts.values()].every((n) => n === 3), JSON.stringify([...flaky.attempts]));
    await tap(page, "Canvas/ButtonMode4");
    await waitScreen(page, "GameSceneLlamada");
    await sleep(600);
    assert.ok(textOf(await elements(page), "Canvas/Question/TextQuestion"), "a question from the bank");
    await ctx.close();
    await flaky.close();
  });
});
