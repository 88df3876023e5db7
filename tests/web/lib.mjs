// What the browser tests share: a static server for the built page on
// 127.0.0.1, Debian's chromium headless as a phone, and touch helpers that
// tap elements at the bounds the page reports for them.
import { createRequire } from "node:module";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import zlib from "node:zlib";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");

export const SITE = process.env.VORLA_WEB_SITE || path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../build-web/site");
// Where the tests write their pictures (the README's come from there).
export const SHOTS = process.env.VORLA_WEB_SHOTS || path.join(path.dirname(SITE), "screenshots");

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".zip": "application/zip", ".json": "application/json",
  ".png": "image/png", ".svg": "image/svg+xml", ".webmanifest": "application/manifest+json",
  ".txt": "text/plain; charset=utf-8",
};

// Serves the site. hooks.bank(name, attempt) may answer "fail" (a 503) or "cut"
// (half the archive, then the connection is dropped); hooks.log collects
// every path asked for. use(folder) serves another folder from then on (a
// new version put on the host).
export function serve(root = SITE, hooks = {}) {
  const attempts = new Map();
  const log = hooks.log || [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    let rel = decodeURIComponent(url.pathname);
    if (rel.endsWith("/")) rel += "index.html";
    const file = path.join(root, path.normalize(rel).replace(/^(\.\.[/\\])+/, ""));
    log.push(rel);
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const bank = rel.match(/^\/banks\/([A-Z_]+)\.zip$/);
    if (bank && hooks.bank) {
      const n = (attempts.get(bank[1]) || 0) + 1;
      attempts.set(bank[1], n);
      const what = hooks.bank(bank[1], n);
      if (what === "fail") {
        res.writeHead(503);
        res.end();
        return;
      }
      if (what === "cut") {
        const body = fs.readFileSync(file);
        res.writeHead(200, { "Content-Type": TYPES[".zip"], "Content-Length": body.length });
        res.write(body.subarray(0, body.length >> 1), () => res.destroy());
        return;
      }
    }
    const body = fs.readFileSync(file);
    res.writeHead(200, {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Content-Length": body.length, "Cache-Control": "no-cache",
    });
    res.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      resolve({ url: `http://127.0.0.1:${port}/`, log, attempts, use: (folder) => { root = folder; },
                close: () => new Promise((r) => server.close(r)) });
    });
  });
}

export function chromiumPath() {
  if (process.env.VORLA_CHROMIUM) return process.env.VORLA_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error("no chromium on PATH (set VORLA_CHROMIUM)");
}

// WebGL through SwiftShader: headless chromium without a GPU.
export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ["--headless=new", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--disable-quic"],
  });
}

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export async function phone(browser, extra = {}) {
  return browser.newContext({ ...PHONE, ...extra });
}

// Opens the page and waits for the first drawn main screen.
export async function open(page, url, screen = "MainScene") {
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.vorla && window.vorla.screen && window.vorla.screen() !== "", null,
                             { timeout: 60000 });
  await page.evaluate(() => window.vorla.ready);
  if (screen) await waitScreen(page, screen);
  return errors;
}

export async function waitScreen(page, name, timeout = 30000) {
  await page.waitForFunction((n) => window.vorla.screen() === n, name, { timeout, polling: 50 });
}

export const elements = (page) => page.evaluate(() => window.vorla.elements());

export async function element(page, p) {
  const found = (await elements(page)).find((e) => e.path === p);
  return found || null;
}

// The text of the label at p, or of the first label under it.
export function textOf(list, p) {
  const e = list.find((x) => x.path === p);
  if (e && e.text) return e.text;
  const under = list.find((x) => x.path.startsWith(p + "/") && x.text);
  return under ? under.text : e ? "" : null;
}

// On the page and big enough to press: its middle is inside the viewport.
export function pressable(e, viewport) {
  if (!e || e.width < 4 || e.height < 4) return false;
  const cx = e.x + e.width / 2, cy = e.y + e.height / 2;
  return cx > 0 && cy > 0 && cx < viewport.width && cy < viewport.height;
}

// Waits until nothing on the screen moves any more (screens slide their
// buttons in), so a picture shows the screen at rest.
export async function settled(page, timeout = 5000) {
  const key = (list) => list.map((e) => `${e.path}@${Math.round(e.x)},${Math.round(e.y)},${Math.round(e.width)}`).join("|");
  let before = key(await elements(page));
  for (const end = Date.now() + timeout; Date.now() < end;) {
    await new Promise((r) => setTimeout(r, 150));
    const now = key(await elements(page));
    if (now === before) return;
    before = now;
  }
}

// A real touch: the browser's own touch events at the element's middle.
// Waits for the element to stop moving (screens slide their buttons in).
export async function tap(page, p) {
  let e = await element(page, p);
  for (let i = 0; i < 30; i++) {
    await new Promise((r) => setTimeout(r, 60));
    const again = await element(page, p);
    const still = e && again && Math.abs(again.x - e.x) < 0.5 && Math.abs(again.y - e.y) < 0.5;
    e = again;
    if (still) break;
  }
  const vp = page.viewportSize();
  if (!pressable(e, vp)) throw new Error(`${p} is not on the screen (${JSON.stringify(e)})`);
  await page.touchscreen.tap(e.x + e.width / 2, e.y + e.height / 2);
  return e;
}

export const number = (s) => {
  const m = String(s || "").replace(/[\s\u00a0\u202f.,]/g, "").match(/-?\d+/);
  return m ? Number(m[0]) : NaN;
};

export function gzipSize(file) {
  return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

// The browser and the site's server a test file shares: started before its
// first test (the built site must hold `needs`) and handed to took(browser,
// server), closed after its last.
export function sharedBrowser(took, needs = "vorla-trivia.wasm") {
  let browser, server;
  before(async () => {
    assert.ok(fs.existsSync(path.join(SITE, needs)), `no ${needs} in ${SITE} (scripts/web.sh --build-only)`);
    fs.mkdirSync(SHOTS, { recursive: true });
    browser = await launch();
    server = await serve();
    took(browser, server);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });
}
