// The frame cost of a script's last command in the page: runs SCRIPT (index.html?script=NAME)
// RUNS times in headless Chromium and prints the median and the least milliseconds per frame of
// its last `frames N` command. Used for the browser build's figures beside the native release build.
// Usage: node frame_cost.mjs SITE_FOLDER SCRIPT [RUNS]
import { copyFileSync, readFileSync, rmSync } from "node:fs";
import { basename, join } from "node:path";
import { launch, open, serve, waitForState } from "./browser.mjs";

const [site, script, runs = "3"] = process.argv.slice(2);
const lines = readFileSync(script, "utf8").split("\n").filter((l) => l.trim() && !l.startsWith("#"));
const frames = Number(lines.findLast((l) => l.startsWith("frames ")).split(" ")[1]);
const name = "cost-" + basename(script);
copyFileSync(script, join(site, name));
const server = await serve(site);
const browser = await launch();
try {
  const perFrame = [];
  for (let i = 0; i < Number(runs); ++i) {
    const page = await open(browser, server.url + "?script=" + encodeURIComponent(name));
    await waitForState(page, ["done"], 300000);
    const ms = await page.evaluate(() => Module.catboxCommandMs);
    // The measured command is the last `frames`; the dump after it is the last command.
    const at = lines.map((l) => l.startsWith("frames ")).lastIndexOf(true);
    perFrame.push(ms[at] / frames);
    await page.close();
  }
  perFrame.sort((a, b) => a - b);
  // On a shared machine the least of the runs is the one least disturbed by others.
  console.log(`${basename(script)}: ${perFrame[perFrame.length >> 1].toFixed(3)} ms a frame in the page, ` +
              `least ${perFrame[0].toFixed(3)} (${perFrame.length} runs of ${frames} frames: ` +
              `${perFrame.map((v) => v.toFixed(3)).join(" ")})`);
} finally {
  await browser.close();
  server.close();
  rmSync(join(site, name), { force: true });
}
