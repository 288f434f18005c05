// Time from page load to the first frame the player can act on, in headless Chromium: opens the
// page RUNS times, each in a fresh browser profile (nothing cached, an empty IndexedDB), and
// prints the medians of the page's own measures: milliseconds since navigation began when the
// first frame of the launch ran (the splash), and when the first frame of the play scene did (the
// park, where the player acts).
// Usage: node load_time.mjs SITE_FOLDER [RUNS]
import { launch, open, serve, waitForState } from "./browser.mjs";

const [site, runs = "5"] = process.argv.slice(2);
const server = await serve(site);
const first = [], times = [];
try {
  for (let i = 0; i < Number(runs); ++i) {
    const browser = await launch();
    try {
      const page = await open(browser, server.url);
      await waitForState(page, ["playing"]);
      await page.waitForFunction(() => Module.catboxInteractiveMs !== undefined, { timeout: 60000 });
      first.push(await page.evaluate(() => Module.catboxFirstFrameMs));
      times.push(await page.evaluate(() => Module.catboxInteractiveMs));
    } finally {
      await browser.close();
    }
  }
} finally {
  server.close();
}
const median = (v) => [...v].sort((a, b) => a - b)[v.length >> 1].toFixed(0);
console.log(`load to the first frame: ${median(first)} ms; to the first frame of the play scene: ` +
            `${median(times)} ms (medians of ${times.length}: ${times.map((t) => t.toFixed(0)).join(" ")})`);
