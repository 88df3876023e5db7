// Plays whole games by touch: looks at what the page shows and taps it,
// as a player would, until the finish screen has paid its award.
import { elements, number, pressable, tap, textOf, waitScreen } from "./lib.mjs";
import { loadAnswers, plain } from "./answers.mjs";

const ANSWERS = loadAnswers();
const same = (a, b) => plain(String(a)).toLowerCase().trim() === plain(String(b)).toLowerCase().trim();

export const MODES = [
  { n: 1, name: "wise", screen: "GameSceneSabio" },
  { n: 2, name: "ten questions", screen: "GameSceneDiez" },
  { n: 3, name: "duel", screen: "GameSceneDuelo" },
  { n: 4, name: "last call", screen: "GameSceneLlamada" },
  { n: 5, name: "calculator", screen: "GameSceneCalculadora" },
  { n: 6, name: "challenge", screen: "GameSceneReto" },
];

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function shown(list, vp, p) {
  return pressable(list.find((e) => e.path === p), vp);
}

// The interstitial's close button shows after a few seconds.
async function closeInterstitial(page, list) {
  if (shown(list, page.viewportSize(), "HouseInterstitial/ButtonClose")) {
    await tap(page, "HouseInterstitial/ButtonClose");
    return true;
  }
  return false;
}

// A calculator step such as "21 + 8" or "29 × 3".
export function calculate(text) {
  const m = String(text).replace(/\u2212/g, "-").match(/(-?\d+)\s*([+\-×x*÷/:])\s*(-?\d+)/);
  if (!m) return null;
  const a = Number(m[1]), b = Number(m[3]);
  switch (m[2]) {
    case "+": return a + b;
    case "-": return a - b;
    case "÷": case "/": case ":": return Math.trunc(a / b);
    default: return a * b;
  }
}

// One move on a game screen; answers what it did (for the log).
async function move(page, mode, list, state) {
  const vp = page.viewportSize();
  const answers = list.filter((e) => /^Canvas\/ButtonAnswer\d$/.test(e.path) && pressable(e, vp));
  switch (mode.screen) {
    case "GameSceneCalculadora": {
      const q = textOf(list, "Canvas/Question/TextQuestion");
      if (q === state.lastQuestion) return null;  // the step is being checked
      const result = calculate(q);
      if (result === null) return null;
      for (const d of String(result)) {
        if (d === "-") continue;
        await tap(page, `Canvas/ButtonNum${d}`);
      }
      await tap(page, "Canvas/ButtonConfirm");
      state.lastQuestion = q;
      return `${q} = ${result}`;
    }
    case "GameSceneReto": {
      const q = textOf(list, "Canvas/Question/TextQuestion");
      const prefix = textOf(list, "Canvas/Prefix/TextPrefix");
      if (!prefix || (`${q}|${prefix}` === state.lastQuestion && Date.now() - state.at < 2500)) return null;
      state.lastQuestion = `${q}|${prefix}`;
      state.at = Date.now();
      const word = ANSWERS.get(q);
      await tap(page, "Canvas/InputField");
      if (!word) {
        // A word the player does not know: a guess, then the next word.
        await page.keyboard.type("xq");
        await tap(page, "Canvas/ButtonValidate");
        await sleep(300);
        if (shown(await elements(page), vp, "Canvas/ButtonNext")) await tap(page, "Canvas/ButtonNext");
        return `${prefix}: no idea`;
      }
      // Typed on the keyboard, then checked by a press on the button.
      await page.keyboard.type(plain(word));
      await tap(page, "Canvas/ButtonValidate");
      return `${prefix}: ${word}`;
    }
    default: {
      const q = textOf(list, "Canvas/Question/TextQuestion");
      const key = `${textOf(list, "Canvas/Nivell")}|${q}|${answers.map((a) => textOf(list, a.path)).join(",")}`;
      // The same question still up a while after a press: it wants another
      // answer (the last call matches until one fits).
      if (!answers.length || (key === state.lastQuestion && Date.now() - state.at < 2500)) return null;
      state.at = Date.now();
      // The right answer when the player knows it, now and then a wrong one.
      const right = ANSWERS.get(q);
      const known = right !== undefined && state.moves % 4 !== 3
        ? answers.find((a) => same(textOf(list, a.path + "/Text"), right)) : undefined;
      let pick = known || answers[state.moves % answers.length];
      if (mode.screen === "GameSceneLlamada") {
        // Six questions, six answers: each answer matches one question, and
        // a matched one (ticked) is out of play. Wrong tries are remembered.
        const tried = state.tried.get(q) || new Set();
        state.tried.set(q, tried);
        const open = answers.filter((a) => !list.some((e) => e.path === a.path + "/MarkCorrect") &&
                                           !tried.has(textOf(list, a.path + "/Text")));
        if (!open.length) return null;
        pick = (right !== undefined && open.find((a) => same(textOf(list, a.path + "/Text"), right))) || open[0];
        tried.add(textOf(list, pick.path + "/Text"));
      }
      await tap(page, pick.path);
      state.lastQuestion = key;
      state.moves++;
      return `${q} -> ${textOf(list, pick.path)}`;
    }
  }
}

// From the main screen to the finish screen and back, by touch. Answers the
// coins before, the score and best shown, and the coins when the award is paid.
export async function playGame(page, mode, log = () => {}) {
  await waitScreen(page, "MainScene");
  // A toast over the buttons (the daily coins) goes away by itself, and its
  // coins land first.
  for (let i = 0; i < 80 && (await elements(page)).some((e) => e.path.startsWith("CanvasToast")); i++) await sleep(100);
  // What the counter showed and when, for a failure to tell how it went.
  const t0 = Date.now();
  const seen = [];
  const saw = (where, n) => {
    if (!seen.length || seen[seen.length - 1][1] !== n) seen.push([where, n, Date.now() - t0]);
  };
  let before = number(textOf(await elements(page), "Canvas/Coins/TextCoins"));
  saw("main", before);
  for (let same = 0; same < 4; ) {
    await sleep(250);
    const now = number(textOf(await elements(page), "Canvas/Coins/TextCoins"));
    saw("main", now);
    same = now === before ? same + 1 : 0;
    before = now;
  }
  await tap(page, `Canvas/ButtonMode${mode.n}`);
  let tapped = Date.now();
  const state = { moves: 0, lastQuestion: null, at: 0, tried: new Map() };
  const deadline = Date.now() + 150000;
  let finish = null;
  while (Date.now() < deadline) {
    const screen = await page.evaluate(() => window.vorla.screen());
    const list = await elements(page);
    if (await closeInterstitial(page, list)) {
      await sleep(200);
      continue;
    }
    if (screen === "FinishScene") {
      finish = list;
      break;
    }
    if (screen === "MainScene" && Date.now() - tapped > 3000) {
      // The press did not reach the button (something lay over it): close
      // what is open and press again.
      const close = list.find((e) => /Overlay\/Card\/ButtonClose$/.test(e.path));
      if (close && pressable(close, page.viewportSize())) await tap(page, close.path);
      else if (!list.some((e) => e.path.startsWith("CanvasToast"))) await tap(page, `Canvas/ButtonMode${mode.n}`);
      tapped = Date.now();
    } else if (screen === "SelectTemaScene") {
      if (shown(list, page.viewportSize(), "Canvas/ButtonTema1")) await tap(page, "Canvas/ButtonTema1");
    } else if (screen === mode.screen) {
      // The screen moves on by itself too (time runs out): a button gone
      // between the look and the press is no failure.
      const did = await move(page, mode, list, state).catch((e) => {
        if (!/is not on the screen/.test(e.message)) throw e;
        return null;
      });
      if (did) log(did);
    }
    await sleep(150);
  }
  if (!finish) throw new Error(`${mode.name}: no finish screen (on ${await page.evaluate(() => window.vorla.screen())})`);
  const score = number(textOf(finish, "Canvas/Card/TextActual"));
  const best = number(textOf(finish, "Canvas/Card/TextBest"));
  const atFinish = number(textOf(finish, "Canvas/Coins/TextCoins"));
  saw("finish", atFinish);
  // The coin rain pays the award over a few seconds; an interstitial may come.
  const paidUntil = Date.now() + 6000;
  let coins = atFinish;
  while (Date.now() < paidUntil) {
    const list = await elements(page);
    await closeInterstitial(page, list);
    coins = number(textOf(list, "Canvas/Coins/TextCoins"));
    saw("finish", coins);
    await sleep(250);
  }
  return { before, atFinish, score, best, coins, seen };
}

// Back to the main screen by the back button, past any interstitial.
export async function backToMain(page) {
  let last = 0;
  const deadline = Date.now() + 30000;
  while (Date.now() < deadline) {
    if ((await page.evaluate(() => window.vorla.screen())) === "MainScene") return;
    const list = await elements(page);
    // Whatever opened over the screen (an interstitial, an overlay of the
    // game services) is closed first.
    const close = list.find((e) => !e.path.startsWith("Canvas/") && /\/ButtonClose$/.test(e.path) &&
                                   pressable(e, page.viewportSize()));
    if (close) {
      await tap(page, close.path).catch(() => {});
    } else if (Date.now() - last > 1500 && shown(list, page.viewportSize(), "Canvas/ButtonBack")) {
      await tap(page, "Canvas/ButtonBack").catch(() => {});
      last = Date.now();
    }
    await sleep(150);
  }
  const list = await elements(page);
  throw new Error(`not back on the main screen (on ${await page.evaluate(() => window.vorla.screen())}): ` +
                  list.filter((e) => e.button && pressable(e, page.viewportSize())).map((e) => e.path).join(", "));
}

// From the main screen to the first question of a mode.
export async function startGame(page, mode) {
  await tap(page, `Canvas/ButtonMode${mode.n}`);
  const deadline = Date.now() + 30000;
  while (Date.now() < deadline) {
    const screen = await page.evaluate(() => window.vorla.screen());
    const list = await elements(page);
    const interstitial = list.some((e) => e.path.startsWith("HouseInterstitial/"));
    if (screen === mode.screen && !interstitial) return;
    if (!(await closeInterstitial(page, list)) && screen === "SelectTemaScene" && !interstitial &&
        shown(list, page.viewportSize(), "Canvas/ButtonTema1"))
      await tap(page, "Canvas/ButtonTema1");
    await sleep(300);
  }
  throw new Error(`${mode.name}: the game did not start`);
}
