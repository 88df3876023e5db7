// Starts the game in the page: checks what the browser offers, mounts the
// player's storage, fetches the question archives the game asks for, keeps
// the storage written, has the service worker (sw.js) keep the game for
// offline starts and offers the test hooks of window.vorla.
"use strict";
(function () {
  const DATA = "/data";
  const ASSETS = "/package/assets";
  const WASM = "vorla-trivia.wasm";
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
  // Values of assets/config/build.json for this page, as the desktop's
  // --config: set by the host's own script before this one (never from the
  // address, which anyone can write), e.g. the announcement endpoint.
  const config = window.vorlaConfig;
  if (config && typeof config === "object") {
    for (const [key, value] of Object.entries(config))
      if (/^[A-Za-z0-9_.]+$/.test(key) && typeof value === "string") args.push("--config", key + "=" + value);
  }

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
  // Hidden, the game pauses (its clocks stop) until it is shown again.
  function shown() {
    if (game) game._vorla_shown();
  }
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") writeEverything();
    else shown();
  });
  window.addEventListener("pagehide", writeEverything);
  window.addEventListener("pageshow", (e) => { if (e.persisted && document.visibilityState !== "hidden") shown(); });

  // ---- the phone's keyboard ------------------------------------------------
  // A canvas gets no keyboard: while the game's field has the focus, a
  // hidden input has it too and hands the game what the keyboard typed,
  // letters composed by the keyboard (dead keys, held accents, IME) included.
  // The input holds the field's text, so any edit of it (a letter, Backspace,
  // a suggestion taken) is told as Backspaces and then the new letters.
  let typing = null;
  let sent = "";         // the input's text as the game was last told it
  let composing = false;
  let fieldBox = null;   // where the focused field was last drawn
  function makeTyping() {
    const t = document.createElement("input");
    t.id = "typing";
    t.type = "text";
    t.setAttribute("autocomplete", "off");
    t.setAttribute("autocorrect", "off");
    t.setAttribute("autocapitalize", "none");
    t.setAttribute("spellcheck", "false");
    t.setAttribute("enterkeyhint", "done");
    t.setAttribute("aria-hidden", "true");
    t.tabIndex = -1;
    // Over the field, 16 px (a smaller font makes some phones zoom), unseen and
    // never in the way of a touch.
    t.style.cssText = "position:fixed;left:0;top:0;width:40px;height:24px;font-size:16px;opacity:0;" +
                      "border:0;padding:0;margin:0;pointer-events:none;color:transparent;background:transparent;caret-color:transparent";
    document.body.appendChild(t);
    const tell = () => {
      const was = Array.from(sent), now = Array.from(t.value);
      let same = 0;
      while (same < was.length && same < now.length && was[same] === now[same]) same++;
      if (was.length > same) game._vorla_backspace(was.length - same);
      if (now.length > same) withString(now.slice(same).join(""), (p) => game._vorla_text(p));
      sent = t.value;
    };
    t.addEventListener("input", tell);
    t.addEventListener("compositionstart", () => { composing = true; });
    t.addEventListener("compositionend", () => { composing = false; tell(); });
    // The game's own key handling (the window's, SDL's) must not type the
    // same letters again nor delete twice; Enter, Escape and the rest reach it.
    const own = (e) => e.isComposing || e.keyCode === 229 || e.key === "Backspace" || e.key === "Delete" ||
                       e.key === "Dead" || e.key === "Process";
    t.addEventListener("keydown", (e) => { if (own(e)) e.stopPropagation(); });
    t.addEventListener("keypress", (e) => e.stopPropagation());
    t.addEventListener("keyup", (e) => { if (own(e)) e.stopPropagation(); });
    return t;
  }
  function withString(text, use) {
    const n = game.lengthBytesUTF8(text) + 1;
    const p = game._malloc(n);
    game.stringToUTF8(text, p, n);
    try { use(p); } finally { game._free(p); }
  }
  function holdField(text) {
    if (!typing) typing = makeTyping();
    if (!composing && typing.value !== text) typing.value = text;
    if (!composing) sent = typing.value;
  }
  function place(x, y, width, height) {
    const w = Math.max(40, Math.min(innerWidth, width)), h = Math.max(24, Math.min(innerHeight, height));
    typing.style.left = Math.max(0, Math.min(innerWidth - w, x)) + "px";
    typing.style.top = Math.max(0, Math.min(innerHeight - h, y)) + "px";
    typing.style.width = w + "px";
    typing.style.height = h + "px";
  }
  function focusTyping(x, y, text) {
    if (!typing) typing = makeTyping();
    composing = false;
    holdField(text);
    const b = fieldBox;
    if (b && x >= b.x && y >= b.y && x <= b.x + b.width && y <= b.y + b.height) place(b.x, b.y, b.width, b.height);
    else place(x - 20, y - 12, 40, 24);
    // A keyboard the player closed opens again only for a new focus.
    if (document.activeElement === typing) typing.blur();
    typing.focus({ preventScroll: true });
  }
  // The game's field took or lost the focus, or its text changed.
  function field(focused, text, bounds) {
    if (!focused) {
      if (typing && document.activeElement === typing) typing.blur();
      composing = false;
      sent = "";
      if (typing) typing.value = "";
      return;
    }
    holdField(text);
    if (bounds.width > 0) {
      fieldBox = bounds;
      place(bounds.x, bounds.y, bounds.width, bounds.height);
    }
    if (document.activeElement !== typing) typing.focus({ preventScroll: true });
  }
  // A press on the field opens the keyboard in the press's own handler (a
  // phone opens one only there); the game gives its field the focus itself.
  let lastTouch = -1e9;
  function pressed(x, y, touch) {
    // The mouse events a browser makes up after a touch are the same press.
    if (touch) lastTouch = performance.now();
    else if (performance.now() - lastTouch < 1000) return;
    const text = game ? game._vorla_field_at(x, y) : 0;
    if (text) focusTyping(x, y, game.UTF8ToString(text));
  }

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
      if (controlled) kept.add(name); else keep(name, bytes);
      game._vorla_bank_arrived();
    }).catch((e) => retry(String(e && e.message || e)));
  }

  // ---- safe area -----------------------------------------------------------
  // env(safe-area-inset-*) as CSS gives it, for the game's layout: no button
  // under a notch, a rounded corner or the home indicator.
  let probe = null;
  function followSafeArea() {
    if (!game) return;
    if (!probe) {
      probe = document.createElement("div");
      probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;" +
        "padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)";
      document.body.appendChild(probe);
    }
    const cs = getComputedStyle(probe);
    const px = (v) => parseFloat(v) || 0;
    game._vorla_safe_area(px(cs.paddingLeft), px(cs.paddingTop), px(cs.paddingRight), px(cs.paddingBottom));
  }

  // ---- offline -------------------------------------------------------------
  // The worker keeps this version's files and the archives fetched through
  // it; one fetched before it was there is handed to it. Which archives it
  // keeps tells whether a language can be played with no network.
  const sw = navigator.serviceWorker;
  const controlled = !!(sw && sw.controller);
  const kept = new Set();
  const pendingKeeps = [];
  function ask(worker, message, transfer) {
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (e) => resolve(e.data);
      worker.postMessage(message, [channel.port2, ...(transfer || [])]);
    });
  }
  function keep(name, bytes) {
    if (!sw) return;
    const copy = bytes.slice().buffer;
    pendingKeeps.push(sw.ready.then((r) => ask(r.active, {keep: "banks/" + name + ".zip", bytes: copy}, [copy]))
      .then((ok) => { if (ok) kept.add(name); }));
  }
  let lastUpdateCheck = Date.now();
  function startWorker() {
    if (!sw) return;
    sw.register("sw.js").catch((e) => console.warn("vorla: no offline copy (" + (e && e.message || e) + ")"));
    // A page left open for days still hears of a new version, used at its next start.
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState !== "visible" || Date.now() - lastUpdateCheck < 3600e3) return;
      lastUpdateCheck = Date.now();
      sw.ready.then((r) => r.update()).catch(() => {});
    });
  }
  // The worker is registered once the first picture is drawn and the first
  // archives are in, so that its downloads do not slow either.
  function whenIdle(then) {
    const since = Date.now();
    const check = () => (fetching.size === 0 || Date.now() - since > 15000 ? then() : setTimeout(check, 250));
    check();
  }
  if (controlled) {
    pendingKeeps.push(ask(sw.controller, {banks: true}).then((paths) => {
      for (const p of paths || []) kept.add(p.replace(/^banks\/|\.zip$/g, ""));
    }));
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
      withString(text, (p) => game._vorla_run(id, p));
    }),
    // Writes the storage now (tests, and a page about to be closed).
    sync: () => syncNow().then(() => lastSyncError === null),
    storageAvailable: () => storageOk,
    banksFetching: () => fetching.size,
    // Kept when the archives fetched so far are in the worker's keeping.
    banksKept: () => Promise.all(pendingKeeps).then(() => [...kept].sort()),
  };

  const page = {
    ready: () => {
      window.vorlaDrawnAt = performance.now();
      readyResolve();
      whenIdle(startWorker);
    },
    fetchBank: (name) => fetchBank(name),
    field: field,
    // Whether an archive the game lacks can be had now.
    canFetch: (name) => navigator.onLine || kept.has(name),
    scriptDone: (id, ok, text) => {
      const s = scripts.get(id);
      if (!s) return;
      scripts.delete(id);
      if (ok) s.resolve(text); else s.reject(new Error(text));
    },
  };

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement("script");
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error(src + " did not load"));
      document.body.appendChild(s);
    });
  }

  // The program is compiled while it downloads, from a request made as the
  // page starts; a host that does not serve it as application/wasm gets a
  // second request, compiled whole.
  function instantiateFrom(request) {
    return (imports, receive) => {
      request
        .then((r) => {
          if (!r.ok) throw new Error("vorla-trivia.wasm: status " + r.status);
          return WebAssembly.instantiateStreaming(r, imports).catch(() =>
            fetch(WASM, {credentials: "same-origin"})
              .then((again) => again.arrayBuffer())
              .then((bytes) => WebAssembly.instantiate(bytes, imports)));
        })
        .then((made) => receive(made.instance, made.module))
        .catch(failed);
      return {};
    };
  }

  // The downloads, the storage probe and the program's compilation run side
  // by side; main runs once all of them are done.
  async function start() {
    if (typeof WebAssembly !== "object") return unsupported();
    const wasm = fetch(WASM, {credentials: "same-origin"});
    wasm.catch(() => {});  // reported where it is used
    const script = loadScript("vorla-trivia.js");
    const storage = probeStorage();
    // The stamps of the banks this version ships: a newer one than the
    // installed bank is fetched again.
    const stamps = fetch("banks/banks.txt").then((r) => (r.ok ? r.text() : "")).catch(() => "");
    await script;
    const canvas = document.getElementById("canvas");
    const made = VorlaTrivia({
      canvas: canvas,
      vorlaPage: page,
      print: (t) => console.log(t),
      printErr: (t) => console.warn(t),
      instantiateWasm: instantiateFrom(wasm),
      preRun: [(m) => {
        m.addRunDependency("vorla-stamps");
        stamps.then((shipped) => {
          if (shipped) {
            try { m.FS.mkdir("/package"); } catch (e) { /* there already */ }
            m.FS.writeFile("/package/banks.txt", shipped);
          }
          m.removeRunDependency("vorla-stamps");
        });
        m.FS.mkdir(DATA);
        m.addRunDependency("vorla-storage");
        storage.then((ok) => {
          storageOk = ok;
          if (!ok) {
            // The game plays and says that its progress is not kept, as for
            // a folder it cannot write.
            m.FS.chmod(DATA, 0o555);
            m.removeRunDependency("vorla-storage");
            return;
          }
          m.FS.mount(m.IDBFS, {}, DATA);
          m.FS.syncfs(true, (err) => {
            if (err) {
              console.warn("vorla: storage not read", err);
              storageOk = false;
              m.FS.chmod(DATA, 0o555);
            }
            m.removeRunDependency("vorla-storage");
          });
        });
      }],
    });
    // Asked while the program downloads and compiles.
    if (!hasWebGL()) return unsupported();
    game = await made;
    canvas.addEventListener("touchend", (e) => {
      const t = e.changedTouches[0];
      if (t) pressed(t.clientX, t.clientY, true);
    }, { passive: true });
    canvas.addEventListener("mouseup", (e) => pressed(e.clientX, e.clientY, false));
    game.callMain(args);
    followSafeArea();
    // A turn of the phone moves the notch; nothing tells of every change.
    window.addEventListener("resize", followSafeArea);
    setInterval(followSafeArea, 1000);
    if (document.visibilityState === "hidden") writeEverything();
    setInterval(syncNow, SYNC_EVERY_MS);
  }

  function unsupported() {
    showMessage("Vorla Trivia needs a browser with WebAssembly and WebGL. " +
                "Please open it in a current browser with hardware acceleration turned on.");
  }

  function failed(e) {
    console.error(e);
    showMessage("Vorla Trivia could not start: " + (e && e.message || e));
  }

  start().catch(failed);
})();
