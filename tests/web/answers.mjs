// The answer key a player who knows everything has: the question sources the
// archives of the build were written from (one TSV file per bank: theme,
// difficulty, question, answer, wrong answers...).
import fs from "node:fs";
import path from "node:path";

export function loadAnswers(dir = process.env.VORLA_WEB_ANSWERS) {
  const key = new Map();
  if (!dir || !fs.existsSync(dir)) return key;
  for (const f of fs.readdirSync(dir).filter((n) => n.endsWith(".tsv"))) {
    for (const line of fs.readFileSync(path.join(dir, f), "utf8").split("\n")) {
      const cols = line.split("\t");
      if (cols.length >= 4 && !key.has(cols[2])) key.set(cols[2], cols[3]);
    }
  }
  return key;
}

// What the keyboard types for a word: accents and capitals do not matter to
// the game, and a plain US keyboard has no accented keys.
export function plain(word) {
  return word.normalize("NFD").replace(/[\u0300-\u036f]/g, "");
}
