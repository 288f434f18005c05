// A shower of coins sounds at most 16 one-shots at once, as the desktop's mixer does; the ones
// beyond are dropped from the speakers but still recorded. Counted by the browser's own
// AudioBufferSourceNode starts and ends while the busiest field runs in the page.
// Usage: node voices.mjs SITE_FOLDER
import assert from "node:assert/strict";
import { copyFileSync, rmSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, serve, waitForState } from "./browser.mjs";

const [site] = process.argv.slice(2);
const script = "voices-script.txt";
copyFileSync(join(dirname(fileURLToPath(import.meta.url)), "busy_field.txt"), join(site, script));
const server = await serve(site);
const browser = await launch();
try {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    const voices = window.catboxVoices = { started: 0, sounding: 0, most: 0 };
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      voices.started += 1;
      voices.most = Math.max(voices.most, ++voices.sounding);
      this.addEventListener("ended", () => { voices.sounding -= 1; });
      return start.apply(this, args);
    };
  });
  await page.goto(server.url + "?script=" + script);
  await waitForState(page, ["done"], 300000);
  const voices = await page.evaluate(() => window.catboxVoices);
  assert.equal(voices.most, 16, `at most 16 one-shots sound at once (${voices.most})`);
  console.log(`voices: ${voices.started} one-shots started, at most ${voices.most} at once`);
} finally {
  await browser.close();
  server.close();
  rmSync(join(site, script), { force: true });
}
