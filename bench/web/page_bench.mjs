// The web rows of the benchmark suite (bench/suite.py runs it): first visits
// of the game's page and of the bare page from the same server, and repeat
// visits of the game (its service worker in place), interleaved; the bytes a
// first visit transfers, compressed as a static host serves them, and what a
// repeat visit asks the host for; the frame intervals of the finish screen's
// coin rain.
// Usage: node bench/web/page_bench.mjs WEB_PAGE_BUILD_DIR RUNS
// Prints one JSON object.
import path from "node:path";
import fs from "node:fs";
import zlib from "node:zlib";
import { launch, phone, serve, open } from "../../tests/web/lib.mjs";
import { MODES, playGame } from "../../tests/web/player.mjs";

const [dir, runsArg] = process.argv.slice(2);
const root = path.resolve(dir || "build-web/page");
const runs = Number(runsArg || 5);
const log = [];
const server = await serve(root, { log });
const browser = await launch();

// From navigation to the first drawn picture, in a new profile (a first
// visit), or in the profile of `ctx` (kept open for a repeat visit).
async function visit(url, drawn, ctx = null) {
  const own = !ctx;
  ctx = ctx || (await phone(browser));
  const page = await ctx.newPage();
  const t0 = Date.now();
  await page.goto(url);
  await page.waitForFunction(drawn, null, { timeout: 60000, polling: 10 });
  const ms = Date.now() - t0;
  if (own) await ctx.close();
  return { ms, page, ctx };
}
const drawnGame = () => window.vorlaDrawnAt !== undefined;
const drawnBare = () => window.bareReady !== undefined;

// A first visit of the game, then the same player's next start once the
// worker keeps the game: its time, and the paths it asked the host for
// within two seconds of the first picture.
async function gameVisits(url) {
  const ctx = await phone(browser);
  const first = await visit(url, drawnGame, ctx);
  await first.page.evaluate(() => navigator.serviceWorker.ready.then(() => window.vorla.banksKept()));
  await first.page.close();
  log.length = 0;
  const repeat = await visit(url, drawnGame, ctx);
  await new Promise((r) => setTimeout(r, 2000));
  const asked = [...log];
  await ctx.close();
  return { first: first.ms, repeat: repeat.ms, asked };
}

const game = [], bare = [], repeat = [], repeatAsked = [];
await visit(server.url + "site/", drawnGame);  // warm-up
await visit(server.url + "bench/", drawnBare);
for (let i = 0; i < runs; i++) {
  const g = await gameVisits(server.url + "site/?seed=1");
  game.push(g.first);
  bare.push((await visit(server.url + "bench/", drawnBare)).ms);
  repeat.push(g.repeat);
  repeatAsked.push(g.asked);
}

// What one first visit asks for, gzip-compressed as a static host would send it.
log.length = 0;
{
  const ctx = await phone(browser);
  const page = await ctx.newPage();
  await open(page, server.url + "site/?seed=2");
  await page.waitForFunction(() => window.vorla.banksFetching() === 0, null, { timeout: 30000 });
  await ctx.close();
}
const files = [...new Set(log.filter((p) => p.startsWith("/site/")))];
let bytes = 0;
for (const f of files) {
  const file = path.join(root, f.endsWith("/") ? f + "index.html" : f);
  if (fs.existsSync(file)) bytes += zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

// The coin rain: a whole duel game by touch, then the finish screen again
// with its score until enough intervals are in.
const intervals = [];
{
  const ctx = await phone(browser);
  const page = await ctx.newPage();
  await open(page, server.url + "site/?seed=3");
  const measure = () => page.evaluate(() => new Promise((resolve) => {
    const out = [];
    let last = performance.now();
    const end = last + 3000;
    const step = (t) => {
      out.push(t - last);
      last = t;
      if (t < end) requestAnimationFrame(step); else resolve(out);
    };
    requestAnimationFrame(step);
  }));
  const duel = MODES.find((m) => m.name === "duel");
  const finished = playGame(page, duel);
  await page.waitForFunction(() => window.vorla.screen() === "FinishScene", null, { timeout: 120000, polling: 20 });
  intervals.push(...(await measure()));
  await finished;
  while (intervals.length < 600) {
    await page.goto(server.url + "site/?seed=3&screen=FinishScene");
    await page.waitForFunction(() => window.vorlaDrawnAt !== undefined, null, { timeout: 60000, polling: 10 });
    intervals.push(...(await measure()));
  }
  await ctx.close();
}

await browser.close();
await server.close();
// What the repeat visits asked for besides the update check (sw.js), and its bytes.
const extra = repeatAsked.map((asked) => asked.filter((p) => p !== "/site/sw.js"));
const repeatBytes = extra.map((asked) => asked.reduce((sum, f) => {
  const file = path.join(root, f.endsWith("/") ? f + "index.html" : f);
  return sum + (fs.existsSync(file) ? zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length : 0);
}, 0));
console.log(JSON.stringify({ game, bare, repeat, repeatAsked, repeatBytes, bytes, files, intervals }));
