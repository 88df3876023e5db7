// The game's service worker (the build puts VERSION and FILES, each file's
// SHA-256, above this). One cache a version: it is filled whole before the
// version is used, pages are answered from it alone, so no page ever gets
// files of two versions, and a new version waits until no page of the old
// one is open (the next start).
"use strict";

const CACHE = "vorla-trivia-" + VERSION;
const OURS = /^vorla-trivia-/;
const SCOPE = new URL(self.registration.scope);
const TYPES = { html: "text/html; charset=utf-8", js: "text/javascript", wasm: "application/wasm",
                zip: "application/zip", png: "image/png", svg: "image/svg+xml",
                webmanifest: "application/manifest+json", txt: "text/plain; charset=utf-8" };

// A question archive: the page fetches those of the languages played.
const isBank = (path) => /^banks\/[A-Z_]+\.zip$/.test(path);

// The path of a URL under the scope, or null.
function pathOf(url) {
  const u = new URL(url);
  if (u.origin !== SCOPE.origin || !u.pathname.startsWith(SCOPE.pathname)) return null;
  return decodeURIComponent(u.pathname.slice(SCOPE.pathname.length));
}

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

function response(path, bytes) {
  const type = TYPES[path.slice(path.lastIndexOf(".") + 1)] || "application/octet-stream";
  return new Response(bytes, { headers: { "Content-Type": type, "Content-Length": String(bytes.byteLength) } });
}

// A file as this version has it, from the host (revalidated, so an HTTP
// cache's copy of another version is not taken). A host already on another
// version, or a cut download, gives no file.
async function download(path) {
  const r = await fetch(new Request(new URL(path, SCOPE), { cache: "no-cache", credentials: "same-origin" }));
  if (!r.ok) throw new Error(`${path}: status ${r.status}`);
  const bytes = await r.arrayBuffer();
  if ((await sha256(bytes)) !== FILES[path]) throw new Error(`${path} is not the file of version ${VERSION}`);
  return response(path, bytes);
}

async function keepBytes(cache, path, bytes) {
  if (!isBank(path) || !(path in FILES) || (await sha256(bytes)) !== FILES[path]) return false;
  await cache.put(new URL(path, SCOPE), response(path, bytes));
  return true;
}

// The version's files, and the archives the player has in the version in
// use: taken over where unchanged, downloaded where this version ships
// another. A file already in the cache (an install cut short) is not
// fetched again.
async function fill() {
  const cache = await caches.open(CACHE);
  const have = new Set((await cache.keys()).map((r) => pathOf(r.url)));
  const wanted = new Set(Object.keys(FILES).filter((p) => !isBank(p) && !have.has(p)));
  for (const name of await caches.keys()) {
    if (!OURS.test(name) || name === CACHE) continue;
    const old = await caches.open(name);
    for (const request of await old.keys()) {
      const path = pathOf(request.url);
      if (!path || !isBank(path) || !(path in FILES) || have.has(path)) continue;
      const kept = await old.match(request);
      if (!(kept && (await keepBytes(cache, path, await kept.arrayBuffer())))) wanted.add(path);
      have.add(path);
    }
  }
  await Promise.all([...wanted].map(async (path) => cache.put(new URL(path, SCOPE), await download(path))));
}

self.addEventListener("install", (event) => event.waitUntil(fill()));

// The old versions go once no page uses them. A page of the first visit,
// loaded before any worker, is taken on at once: a newer version then waits
// for it to close too.
self.addEventListener("activate", (event) => event.waitUntil((async () => {
  for (const name of await caches.keys())
    if (OURS.test(name) && name !== CACHE) await caches.delete(name);
  await self.clients.claim();
})()));

async function answer(path) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(new URL(path, SCOPE));
  if (kept) return kept;
  // An archive of a language not played before: fetched, checked and kept.
  try {
    const r = await download(path);
    await cache.put(new URL(path, SCOPE), r.clone());
    return r;
  } catch (e) {
    return new Response("", { status: 503, statusText: "Not available offline" });
  }
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  let path = pathOf(request.url);
  if (path === null) return;
  // The page, whatever its address says (?seed=...).
  if (request.mode === "navigate" && (path === "" || path === "index.html")) path = "index.html";
  if (!(path in FILES)) return;
  event.respondWith(answer(path));
});

// From the page: an archive it fetched before this worker kept its pages
// ({keep, bytes}), or which archives are kept ({banks}). Answered on the
// message's port.
self.addEventListener("message", (event) => {
  const m = event.data || {};
  const reply = (value) => event.ports[0] && event.ports[0].postMessage(value);
  if (typeof m.keep === "string" && m.bytes instanceof ArrayBuffer) {
    event.waitUntil(caches.open(CACHE).then((c) => keepBytes(c, m.keep, m.bytes)).then(reply, () => reply(false)));
  } else if (m.banks) {
    event.waitUntil(caches.open(CACHE).then((c) => c.keys())
      .then((keys) => reply(keys.map((r) => pathOf(r.url)).filter((p) => p && isBank(p))), () => reply([])));
  }
});
