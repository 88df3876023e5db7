// The page as an installed app: the browser's own installability checks, a
// start and a whole game with no network after one visit, a language that
// was never fetched refused while offline, pictures of the installed page,
// and a new version put on the host while a page is open: used whole, at the
// next start, with the newer bank it ships installed.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { after, describe, test } from "node:test";

import { PHONE, SHOTS, SITE, chromiumPath, elements, open, phone, serve, settled, sharedBrowser, tap, textOf } from "./lib.mjs";
import { MODES, backToMain, playGame, startGame } from "./player.mjs";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");
const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const TEN = MODES.find((m) => m.name === "ten questions");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let browser, server;
sharedBrowser((b, s) => { browser = b; server = s; }, "sw.js");
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "vorla-offline-"));
after(() => fs.rmSync(scratch, { recursive: true, force: true }));

// Until fn, run in the page, answers true (it may answer a promise).
async function until(page, fn, what, timeout = 30000) {
  for (const end = Date.now() + timeout; Date.now() < end; await sleep(200))
    if (await page.evaluate(fn)) return;
  throw new Error(`waited in vain: ${what}`);
}

// Once the worker runs and keeps the archives the page fetched: their names.
const keptBanks = (page) => page.evaluate(() => navigator.serviceWorker.ready.then(() => window.vorla.banksKept()));

// A file of the page's storage (IndexedDB, as IDBFS keeps it), as text.
function storedText(page, file) {
  return page.evaluate((name) => new Promise((resolve, reject) => {
    const r = indexedDB.open("/data");
    r.onerror = () => reject(r.error);
    r.onsuccess = () => {
      const get = r.result.transaction("FILE_DATA").objectStore("FILE_DATA").get(name);
      get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
      get.onerror = () => reject(get.error);
    };
  }), file);
}

// Every text of a tag, in the ten languages.
function textsOf(tag) {
  const row = fs.readFileSync(path.join(ROOT, "assets/resources/string.txt"), "utf8").split("\n")
    .find((l) => l.startsWith(tag + "\t"));
  return row.split("\t").slice(1);
}

// The colour at (x, y) of an RGBA picture and whether it is the manifest's
// background colour.
async function iconFacts(page, src, background) {
  return page.evaluate(async ([url, bg]) => {
    const blob = await (await fetch(url)).blob();
    const bitmap = await createImageBitmap(blob);
    const { width, height } = bitmap;
    const c = new OffscreenCanvas(width, height).getContext("2d");
    c.drawImage(bitmap, 0, 0);
    const px = c.getImageData(0, 0, width, height).data;
    const want = [1, 3, 5].map((i) => parseInt(bg.slice(i, i + 2), 16));
    let outsideSafeZone = 0, opaque = true, drawn = 0;
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const i = (y * width + x) * 4;
        if (px[i + 3] !== 255) opaque = false;
        const isBackground = Math.abs(px[i] - want[0]) + Math.abs(px[i + 1] - want[1]) + Math.abs(px[i + 2] - want[2]) < 6;
        if (px[i + 3] > 0 && !isBackground) {
          drawn++;
          // A phone's mask may keep no more than the circle of 80 % of the side.
          if (Math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2) > 0.4 * width) outsideSafeZone++;
        }
      }
    }
    return { type: blob.type, width, height, opaque, drawn, outsideSafeZone };
  }, [src, background]);
}

describe("the page as an installed app", () => {
  test("installable; after one visit it starts and plays offline, and a language never fetched is refused", async () => {
    // A profile of its own on disk: an incognito one cannot install.
    const ctx = await chromium.launchPersistentContext(path.join(scratch, "profile"), {
      executablePath: chromiumPath(), ...PHONE,
      args: ["--headless=new", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic"],
    });
    try {
      const first = ctx.pages()[0] || (await ctx.newPage());
      await open(first, server.url + "?seed=21");
      const kept = await keptBanks(first);
      assert.equal(kept.length, 2, `the language's two archives are kept: ${kept}`);
      const cdp = await ctx.newCDPSession(first);
      assert.deepEqual((await cdp.send("Page.getInstallabilityErrors")).installabilityErrors, []);
      const got = await cdp.send("Page.getAppManifest");
      assert.deepEqual(got.errors, []);
      const manifest = JSON.parse(got.data);
      for (const [key, value] of Object.entries({ name: "Vorla Trivia", display: "standalone", orientation: "portrait",
                                                   start_url: "./", scope: "./" }))
        assert.equal(manifest[key], value, key);
      assert.ok(manifest.short_name && manifest.short_name.length <= 12, "a short name fits under an icon");
      for (const key of ["theme_color", "background_color"]) assert.match(manifest[key], /^#[0-9A-Fa-f]{6}$/, key);
      const icons = manifest.icons.map((i) => `${i.sizes} ${i.purpose}`).sort();
      assert.deepEqual(icons, ["192x192 any", "512x512 any", "512x512 maskable"]);
      for (const icon of manifest.icons) {
        const f = await iconFacts(first, icon.src, manifest.background_color);
        const [w, h] = icon.sizes.split("x").map(Number);
        assert.deepEqual([f.type, f.width, f.height], ["image/png", w, h], icon.src);
        assert.ok(f.drawn > w * h * 0.1, `${icon.src} shows the mark`);
        if (icon.purpose === "maskable") {
          assert.ok(f.opaque, `${icon.src} fills its square`);
          assert.equal(f.outsideSafeZone, 0, `${icon.src}: the mark stays inside the part no mask cuts`);
        }
      }
      await cdp.send("PWA.install", { manifestId: new URL(manifest.id, server.url).href });

      // The next start, with no network at all.
      await ctx.setOffline(true);
      const page = await ctx.newPage();
      await first.close();
      const errors = await open(page, server.url + "?seed=22");
      const app = await ctx.newCDPSession(page);
      await app.send("PWA.openCurrentPageInApp", { manifestId: new URL(manifest.id, server.url).href });
      await page.waitForFunction(() => matchMedia("(display-mode: standalone)").matches, null, { timeout: 10000 });
      assert.ok(await page.evaluate(() => navigator.serviceWorker.controller?.scriptURL.endsWith("/sw.js")),
                "the worker controls the page");

      // A language whose archives were never fetched: refused, and said so.
      const modeName = textOf(await elements(page), "Canvas/ButtonMode6");
      await tap(page, "Canvas/Flag");
      await sleep(500);
      const other = kept.includes("DE") ? "FR" : "DE";
      await tap(page, `Canvas/Dialogs/DialogChangeLanguage/Body/ImageBackground/GridLayout/Button${other}`);
      await sleep(300);
      const list = await elements(page);
      assert.ok(textsOf("idioma_sin_conexion").includes(textOf(list, "CanvasToast/Toast/TextToast")),
                `the player is told the language needs the network once: ${textOf(list, "CanvasToast/Toast/TextToast")}`);
      assert.equal(textOf(list, "Canvas/ButtonMode6"), modeName, "the language stays");
      await settled(page);
      await page.screenshot({ path: path.join(SHOTS, "installed_offline_language.png") });
      await tap(page, "Canvas/Dialogs/DialogChangeLanguage/Body/ImageBackground/ButtonClose");

      const r = await playGame(page, TEN);
      assert.ok(Number.isInteger(r.score) && r.score >= 0, `a whole game offline: ${JSON.stringify(r)}`);
      assert.equal(r.coins, r.before + (r.score >= 2 ? 20 : 0), "and its award");
      await backToMain(page);
      await settled(page);
      await page.screenshot({ path: path.join(SHOTS, "installed_portrait.png") });
      await page.setViewportSize({ width: 844, height: 390 });
      await startGame(page, TEN);
      await settled(page);
      await page.screenshot({ path: path.join(SHOTS, "installed_landscape.png") });
      assert.ok(textOf(await elements(page), "Canvas/Question/TextQuestion"), "a question in landscape");
      assert.deepEqual(errors, []);
    } finally {
      await ctx.close();
    }
  });

  test("a new version on the host is fetched while a page plays and used whole at the next start, with its newer bank", async () => {
    const host = await serve();
    const ctx = await phone(browser);
    try {
      const page = await ctx.newPage();
      await open(page, host.url + "?seed=31");
      const bank = (await keptBanks(page)).find((b) => !b.startsWith("SOLA_"));
      // The bank is installed by a first game.
      await startGame(page, TEN);
      const shipped = (name) => fs.readFileSync(path.join(name, "banks/banks.txt"), "utf8").split("\n")
        .find((l) => l.startsWith(bank + " ")).slice(bank.length + 1);
      assert.equal((await storedText(page, `/data/${bank}.rar.stamp`)).trim(), shipped(SITE));

      // The next version: another page and, under this bank's name, the
      // questions of another language.
      const next = path.join(scratch, "second");
      fs.cpSync(SITE, next, { recursive: true });
      const index = path.join(next, "index.html");
      fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("<title>", '<meta name="vorla-version" content="second"><title>'));
      const donor = bank === "FR" ? "EN" : "FR";
      execFileSync("python3", ["-c", "import sys, zipfile\n" +
        "src, entry, out, name = sys.argv[1:]\n" +
        "data = zipfile.ZipFile(src).read(entry)\n" +
        "with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z: z.writestr(name, data)\n",
        path.join(SITE, `banks/${donor}.zip`), `${donor}.rar`, path.join(next, `banks/${bank}.zip`), `${bank}.rar`]);
      execFileSync("python3", [path.join(ROOT, "platform/web/version_site.py"), next]);
      assert.notEqual(shipped(next), shipped(SITE));
      host.use(next);
      host.log.length = 0;

      // Fetched in the background while this page plays on, on its own version.
      await page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.update()));
      await until(page, () => navigator.serviceWorker.getRegistration().then((r) => !!r.waiting), "the new version installed");
      assert.ok(host.log.includes(`/banks/${bank}.zip`), "the newer bank comes with the version");
      const seen = () => page.evaluate(async () => [
        (await (await fetch("index.html")).text()).includes("vorla-version"),
        await (await fetch("banks/banks.txt")).text()]);
      assert.deepEqual(await seen(), [false, fs.readFileSync(path.join(SITE, "banks/banks.txt"), "utf8")],
                       "the open page gets its own version's files only");
      assert.equal(await page.evaluate(() => window.vorla.screen()), TEN.screen, "and plays on");
      await page.close();

      // The next start: the new version, whole, and its bank installed.
      host.log.length = 0;
      const again = await ctx.newPage();
      await open(again, host.url + "?seed=32");
      assert.ok(await again.evaluate(() => !!document.querySelector('meta[name="vorla-version"]')));
      await again.waitForFunction(() => window.vorla.banksFetching() === 0, null, { timeout: 30000 });
      assert.deepEqual(host.log.filter((p) => p !== "/sw.js"), [], "all of it from the worker's copy");
      await until(again, async () => (await caches.keys()).length === 1, "the old version's cache gone");
      await startGame(again, TEN);
      await sleep(600);
      assert.equal((await storedText(again, `/data/${bank}.rar.stamp`)).trim(), shipped(next), "the newer bank is installed");
      const asked = textOf(await elements(again), "Canvas/Question/TextQuestion");
      const donorQuestions = fs.readFileSync(path.join(process.env.VORLA_WEB_ANSWERS, `${donor}.tsv`), "utf8")
        .split("\n").map((l) => l.split("\t")[2]);
      assert.ok(donorQuestions.includes(asked), `a question of the newer bank: ${asked}`);
      await backToMain(again);
    } finally {
      await ctx.close();
      await host.close();
    }
  });
});
