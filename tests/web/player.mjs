// Plays whole games by touch: looks at what the page shows and taps it,
// as a player would, until the finish screen has paid its award.
import { elements, number, pressable, tap, textOf, waitScreen } from "./lib.mjs";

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
      const prefix = textOf(list, "Canvas/Prefix/TextPrefix");
      if (!prefix || prefix === state.lastQuestion) return null;
      // A word the player does not know: typed on the keyboard, checked,
      // then on to the next one.
      await tap(page, "Canvas/InputField");
      await page.keyboard.type("xq");
      await tap(page, "Canvas/ButtonValidate");
      state.lastQuestion = prefix;
      await sleep(300);
      const after = await elements(page);
      if (shown(after, vp, "Canvas/ButtonNext")) await tap(page, "Canvas/ButtonNext");
      return `word ${prefix}`;
    }
    default: {
      const q = textOf(list, "Canvas/Question/TextQuestion");
      const key = `${textOf(list, "Canvas/Nivell")}|${q}|${answers.map((a) => textOf(list, a.path)).join(",")}`;
      if (!answers.length || key === state.lastQuestion) return null;
      const pick = answers[state.moves % answers.length];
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
  const before = number(textOf(await elements(page), "Canvas/Coins/TextCoins"));
  await tap(page, `Canvas/ButtonMode${mode.n}`);
  const state = { moves: 0, lastQuestion: null };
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
    if (screen === "SelectTemaScene") {
      if (shown(list, page.viewportSize(), "Canvas/ButtonTema1")) await tap(page, "Canvas/ButtonTema1");
    } else if (screen === mode.screen) {
      const did = await move(page, mode, list, state);
      if (did) log(did);
    }
    await sleep(150);
  }
  if (!finish) throw new Error(`${mode.name}: no finish screen (on ${await page.evaluate(() => window.vorla.screen())})`);
  const score = number(textOf(finish, "Canvas/Card/TextActual"));
  const best = number(textOf(finish, "Canvas/Card/TextBest"));
  const atFinish = number(textOf(finish, "Canvas/Coins/TextCoins"));
  // The coin rain pays the award over a few seconds; an interstitial may come.
  const paidUntil = Date.now() + 6000;
  let coins = atFinish;
  while (Date.now() < paidUntil) {
    const list = await elements(page);
    await closeInterstitial(page, list);
    coins = number(textOf(list, "Canvas/Coins/TextCoins"));
    await sleep(250);
  }
  return { before, atFinish, score, best, coins };
}
