// Starts the game in the page: checks what the browser offers, mounts the
// player's storage, fetches the question archives the game asks for, keeps
// the storage written and offers the test hooks of window.vorla.
"use strict";
(function () {
  const DATA = "/data";
  const ASSETS = "/package/assets";
  const SYNC_EVERY_MS = 400;  // what the game shows is stored within a second

  function showMessage(text) {
    const m = document.getElementById("message");
    m.textContent = text;
    m.style.display = "flex";
    document.getElementById("canvas").style.display = "none";
  }

  function hasWebGL() {
    try {
      const c = document.createElement("canvas");
      return !!(c.getContext("webgl2") || c.getContext("webgl"));
    } catch (e) {
      return false;
    }
  }

  // IndexedDB may be missing or refuse (a private window, storage turned off).
  function probeStorage() {
    return new Promise((resolve) => {
      try {
        if (!window.indexedDB) return resolve(false);
        const r = indexedDB.open("vorla-probe");
        r.onsuccess = () => { r.result.close(); resolve(true); };
        r.onerror = () => resolve(false);
        r.onblocked = () => resolve(false);
      } catch (e) {
        resolve(false);
      }
    });
  }

  const params = new URLSearchParams(location.search);
  const args = [];
  if (/^\d+$/.test(params.get("seed") || "")) args.push("--seed", params.get("seed"));
  if (/^[A-Za-z]+$/.test(params.get("screen") || "")) args.push("--screen", params.get("screen"));

  let readyResolve;
  const ready = new Promise((r) => { readyResolve = r; });
  const scripts = new Map();
  let nextScript = 1;
  let game = null;

  // ---- storage -------------------------------------------------------------
  let storageOk = false;
  let syncing = false, again = false, lastSyncError = null;
  function syncNow() {
    if (!game || !storageOk) return Promise.resolve();
    if (syncing) { again = true; return Promise.resolve(); }
    syncing = true;
    return new Promise((resolve) => {
      game.FS.syncfs(false, (err) => {
        syncing = false;
        lastSyncError = err || null;
        if (err) console.warn("vorla: storage write failed", err);
        resolve();
        if (again) { again = false; syncNow(); }
      });
    });
  }
  function writeEverything() {
    if (!game) return;
    try { game._vorla_hidden(); } catch (e) { console.warn(e); }
    syncNow();
  }
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") writeEverything();
  });
  window.addEventListener("pagehide", writeEverything);

  // ---- question archives ---------------------------------------------------
  const fetching = new Set();
  function fetchBank(name, attempt) {
    if (!/^[A-Z_]+$/.test(name) || (fetching.has(name) && !attempt)) return;
    fetching.add(name);
    attempt = attempt || 0;
    const retry = (why) => {
      console.warn("vorla: archive " + name + " not fetched (" + why + "); trying again");
      setTimeout(() => fetchBank(name, attempt + 1), Math.min(30000, 1000 * 2 ** attempt));
    };
    fetch("banks/" + name + ".zip", {cache: "no-cache"}).then(async (r) => {
      if (!r.ok) return retry("status " + r.status);
      const bytes = new Uint8Array(await r.arrayBuffer());
      const expected = r.headers.get("Content-Length");
      const encoded = r.headers.get("Content-Encoding");
      // A cut download is never installed.
      if (expected && !encoded && Number(expected) !== bytes.length) return retry("cut short");
      if (bytes.length < 22 || bytes[0] !== 0x50 || bytes[1] !== 0x4b) return retry("not an archive");
      const part = ASSETS + "/" + name + ".zip.part";
      game.FS.writeFile(part, bytes);
      game.FS.rename(part, ASSETS + "/" + name + ".zip");
      fetching.delete(name);
      game._vorla_bank_arrived();
    }).catch((e) => retry(String(e && e.message || e)));
  }

  // ---- hooks ---------------------------------------------------------------
  window.vorla = {
    ready: ready,
    screen: () => (game ? game.UTF8ToString(game._vorla_screen()) : ""),
    elements: () => (game ? JSON.parse(game.UTF8ToString(game._vorla_elements())) : []),
    run: (text) => new Promise((resolve, reject) => {
      if (!game) return reject(new Error("the game has not started"));
      const id = nextScript++;
      scripts.set(id, {resolve, reject});
      const n = game.lengthBytesUTF8(text) + 1;
      const p = game._malloc(n);
      game.stringToUTF8(text, p, n);
      game._vorla_run(id, p);
      game._free(p);
    }),
    // Writes the storage now (tests, and a page about to be closed).
    sync: () => syncNow().then(() => lastSyncError === null),
    storageAvailable: () => storageOk,
    banksFetching: () => fetching.size,
  };

  const page = {
    ready: () => {
      window.vorlaDrawnAt = performance.now();
      readyResolve();
    },
    fetchBank: (name) => fetchBank(name),
    scriptDone: (id, ok, text) => {
      const s = scripts.get(id);
      if (!s) return;
      scripts.delete(id);
      if (ok) s.resolve(text); else s.reject(new Error(text));
    },
  };

  async function start() {
    if (typeof WebAssembly !== "object" || !hasWebGL()) {
      showMessage("Vorla Trivia needs a browser with WebAssembly and WebGL. " +
                  "Please open it in a current browser with hardware acceleration turned on.");
      return;
    }
    storageOk = await probeStorage();
    const canvas = document.getElementById("canvas");
    await new Promise((resolve, reject) => {
      const s = document.createElement("script");
      s.src = "vorla-trivia.js";
      s.onload = resolve;
      s.onerror = () => reject(new Error("vorla-trivia.js did not load"));
      document.body.appendChild(s);
    });
    game = await VorlaTrivia({
      canvas: canvas,
      vorlaPage: page,
      print: (t) => console.log(t),
      printErr: (t) => console.warn(t),
      preRun: [(m) => {
        m.FS.mkdir(DATA);
        if (storageOk) {
          m.FS.mount(m.IDBFS, {}, DATA);
          m.addRunDependency("vorla-storage");
          m.FS.syncfs(true, (err) => {
            if (err) {
              console.warn("vorla: storage not read", err);
              storageOk = false;
              m.FS.chmod(DATA, 0o555);
            }
            m.removeRunDependency("vorla-storage");
          });
        } else {
          // The game plays and says that its progress is not kept, as for a
          // folder it cannot write.
          m.FS.chmod(DATA, 0o555);
        }
      }],
    });
    game.callMain(args);
    setInterval(syncNow, SYNC_EVERY_MS);
  }

  start().catch((e) => {
    console.error(e);
    showMessage("Vorla Trivia could not start: " + (e && e.message || e));
  });
})();
