// The same script gives the same dumps in the browser as natively: runs SCRIPT in the page
// (index.html?script=NAME, the script copied beside the page) and compares the lines of its #dumps
// element with the dumps file the native build wrote for it, line by line.
// Usage: node same_dumps.mjs SITE_FOLDER SCRIPT NATIVE_DUMPS
import assert from "node:assert/strict";
import { copyFileSync, readFileSync, rmSync } from "node:fs";
import { basename, join } from "node:path";
import { launch, open, serve, waitForState } from "./browser.mjs";

const [site, script, nativeFile] = process.argv.slice(2);
const name = "test-" + basename(script);
copyFileSync(script, join(site, name));
const server = await serve(site);
const browser = await launch();
try {
  const page = await open(browser, server.url + "?script=" + encodeURIComponent(name));
  await waitForState(page, ["done"], 300000);
  const web = (await page.$eval("#dumps", (e) => e.textContent)).split("\n").filter(Boolean);
  const native = readFileSync(nativeFile, "utf8").split("\n").filter(Boolean);
  assert.ok(native.length > 0, "the native run wrote dumps");
  for (let i = 0; i < Math.max(web.length, native.length); ++i) {
    if (web[i] === native[i]) continue;
    const a = web[i] ?? "", b = native[i] ?? "";
    let at = 0;
    while (at < a.length && a[at] === b[at]) ++at;
    assert.fail(`dump ${i + 1} of ${native.length} differs at character ${at}:\n` +
                `  browser: …${a.slice(Math.max(0, at - 80), at + 80)}\n` +
                `  native:  …${b.slice(Math.max(0, at - 80), at + 80)}`);
  }
  console.log(`same dumps: ${native.length} dumps of ${basename(script)} read the same in the browser`);
} finally {
  await browser.close();
  server.close();
  rmSync(join(site, name), { force: true });
}
