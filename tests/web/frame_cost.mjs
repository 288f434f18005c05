// The frame cost of a script's last command in the page, and beside it in a native build: runs
// SCRIPT (index.html?script=NAME) RUNS times in headless Chromium and takes the milliseconds per
// frame of its last `frames N` command. Given NATIVE (a native catbox, best a release build), each
// page run is followed by a pair of native headless runs, the whole script and the script without
// its last two commands (the measured frames and the dump after them), in alternating order; their
// difference over N is the native frame, in wall time and in the process's CPU time (which time
// spent waiting for a core on a busy machine does not inflate). The page's frame is read both ways
// too: the command's wall time, and the page thread's CPU time from the DevTools protocol's
// metrics. Prints medians and least values.
// Usage: node frame_cost.mjs SITE_FOLDER SCRIPT [RUNS] [NATIVE]
import { spawnSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import { launch, open, serve, waitForState } from "./browser.mjs";

const [site, script, runs = "3", native] = process.argv.slice(2);
const text = readFileSync(script, "utf8");
const lines = text.split("\n").filter((l) => l.trim() && !l.startsWith("#"));
const at = lines.map((l) => l.startsWith("frames ")).lastIndexOf(true);
const frames = Number(lines[at].split(" ")[1]);
const name = "cost-" + basename(script);
copyFileSync(script, join(site, name));
const work = mkdtempSync(join(tmpdir(), "catbox-cost-"));
const shortScript = join(work, "short.txt");
writeFileSync(shortScript, lines.slice(0, at).join("\n") + "\n");

// Seconds of wall time and of CPU time (user + system) of one native headless run of `file`.
let runIndex = 0;
function nativeRun(file) {
  const data = join(work, "data" + runIndex++);
  const start = process.hrtime.bigint();
  // bash's `time` reads the child's user and system time to the millisecond.
  const r = spawnSync("bash", ["-c", 'TIMEFORMAT="%3U %3S"; time "$@" >/dev/null 2>&1', "catbox",
                               native, "--headless", "--data-dir", data, "--script", file],
                      { encoding: "utf8" });
  const wall = Number(process.hrtime.bigint() - start) / 1e9;
  if (r.status !== 0) throw new Error("the native run failed");
  const [user, system] = r.stderr.trim().split("\n").pop().split(" ").map(Number);
  rmSync(data, { recursive: true, force: true });
  return { wall, cpu: user + system };
}

const median = (v) => [...v].sort((a, b) => a - b)[v.length >> 1];
const least = (v) => Math.min(...v);
const ms = (v) => v.toFixed(3);

const server = await serve(site);
const browser = await launch();
try {
  const page = [], pageCpu = [], wall = [], cpu = [];
  for (let i = 0; i < Number(runs); ++i) {
    const tab = await browser.newPage();
    const cdp = await tab.createCDPSession();
    await cdp.send("Performance.enable", { timeDomain: "threadTicks" });
    await tab.goto(server.url + "?script=" + encodeURIComponent(name));
    // The page thread's CPU time once command `at` is about to run, once it ran (with the draw
    // after it) and once the dump after it ran (with its draw): the difference of the two spans
    // is the measured frames' own CPU time. The page's main loop is held at each of the three
    // points while the tool reads the time.
    await waitForState(tab, ["running"]);
    const installed = await tab.evaluate((stops) => {
      const times = Module.catboxCommandMs || [];
      if (times.length >= stops[0]) return false;
      window.catboxHeldAt = -1;
      const push = times.push;
      times.push = function (...values) {
        const n = push.apply(this, values);
        if (stops.includes(n)) {
          Module.pauseMainLoop();
          window.catboxHeldAt = n;
        }
        return n;
      };
      Module.catboxCommandMs = times;
      return true;
    }, [at, at + 1, at + 2]);
    const threadAfter = async (done) => {
      await tab.waitForFunction((n) => window.catboxHeldAt === n, { timeout: 300000, polling: 20 }, done);
      const { metrics } = await cdp.send("Performance.getMetrics");
      await tab.evaluate(() => Module.resumeMainLoop());
      return metrics.find((m) => m.name === "ThreadTime").value;
    };
    const spans = installed
        ? [await threadAfter(at), await threadAfter(at + 1), await threadAfter(at + 2)] : [NaN];
    await waitForState(tab, ["done"], 300000);
    const commandMs = await tab.evaluate(() => Module.catboxCommandMs);
    page.push(commandMs[at] / frames);
    const pageCpuMs = ((spans[1] - spans[0]) - (spans[2] - spans[1])) * 1000 / frames;
    if (Number.isFinite(pageCpuMs)) pageCpu.push(pageCpuMs);
    await tab.close();
    if (!native) continue;
    const pair = i % 2 ? [shortScript, script] : [script, shortScript];
    const [a, b] = pair.map(nativeRun);
    const [whole, part] = i % 2 ? [b, a] : [a, b];
    wall.push((whole.wall - part.wall) * 1000 / frames);
    cpu.push((whole.cpu - part.cpu) * 1000 / frames);
  }
  // On a shared machine the least of the runs is the one least disturbed by others.
  console.log(`${basename(script)}: ${ms(median(page))} ms a frame in the page, least ${ms(least(page))} ` +
              `(${page.length} runs of ${frames} frames: ${page.map(ms).join(" ")}); page thread CPU time ` +
              (pageCpu.length ? `${ms(median(pageCpu))}, least ${ms(least(pageCpu))} (${pageCpu.length} readings)`
                              : "not read"));
  if (native) {
    console.log(`native: ${ms(median(wall))} ms a frame in wall time, least ${ms(least(wall))}; ` +
                `${ms(median(cpu))} ms of CPU time, least ${ms(least(cpu))}`);
    console.log(`page / native: ${(median(page) / median(wall)).toFixed(2)}x in wall time (medians), ` +
                `${(median(page) / median(cpu)).toFixed(2)}x against the native CPU time` +
                (pageCpu.length ? `, ${(median(pageCpu) / median(cpu)).toFixed(2)}x in CPU time` : ""));
  }
} finally {
  await browser.close();
  server.close();
  rmSync(join(site, name), { force: true });
  rmSync(work, { recursive: true, force: true });
}
