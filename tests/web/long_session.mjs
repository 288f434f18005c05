// A long session gives the same dumps in the browser as natively: runs SCRIPT with the native
// executable NATIVE on a fresh data folder and in the page (index.html?script=NAME, the script
// copied beside the page), and compares the dumps line by line. A difference is reported with the
// dump's kind and the first differing place, with its text either side.
// Usage: node long_session.mjs SITE_FOLDER SCRIPT NATIVE
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import { launch, open, serve, waitForState } from "./browser.mjs";

const [site, script, nativeBinary] = process.argv.slice(2);
const work = mkdtempSync(join(tmpdir(), "catbox-long-"));
const name = "test-" + basename(script);
let server, browser;
try {
  const native = execFileSync(nativeBinary, ["--headless", "--data-dir", join(work, "data"),
                                             "--script", script],
                              { encoding: "utf8", maxBuffer: 1 << 28, stdio: ["ignore", "pipe", "ignore"] })
                     .split("\n").filter(Boolean);
  assert.ok(native.length > 0, "the native run wrote dumps");

  copyFileSync(script, join(site, name));
  server = await serve(site);
  browser = await launch();
  const page = await open(browser, server.url + "?script=" + encodeURIComponent(name));
  await waitForState(page, ["done"], 600000);
  const web = (await page.$eval("#dumps", (e) => e.textContent)).split("\n").filter(Boolean);

  for (let i = 0; i < Math.max(web.length, native.length); ++i) {
    if (web[i] === native[i]) continue;
    const a = web[i] ?? "", b = native[i] ?? "";
    let at = 0;
    while (at < a.length && a[at] === b[at]) ++at;
    const kind = (b.match(/^\{"(\w+)"/) ?? a.match(/^\{"(\w+)"/) ?? [, "?"])[1];
    assert.fail(`dump ${i + 1} of ${native.length} (${kind}) differs at character ${at}:\n` +
                `  browser: …${a.slice(Math.max(0, at - 100), at + 60)}\n` +
                `  native:  …${b.slice(Math.max(0, at - 100), at + 60)}`);
  }
  const bytes = native.reduce((n, line) => n + line.length, 0);
  console.log(`long session: ${native.length} dumps (${bytes} bytes) of ${basename(script)} ` +
              `read the same in the browser`);
} finally {
  await browser?.close();
  server?.close();
  rmSync(join(site, name), { force: true });
  rmSync(work, { recursive: true, force: true });
}
