// node screenshot.mjs PAGE.xhtml OUT.png [WIDTH] [SCROLL_TO_ID]: a look at rendered output,
// for comparing with FOP's PNG rendering of the same FO by eye.
import { chromium } from 'playwright-core';
import { executablePath, chromiumArgs } from './chromium.mjs';
import { pathToFileURL } from 'node:url';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [file, out, width = '640', anchor] = process.argv.slice(2);
const profile = mkdtempSync(path.join(os.tmpdir(), 'fo2epub-shot-'));
const args = chromiumArgs();
const context = await chromium.launchPersistentContext(profile, {
  executablePath, args, headless: true,
  viewport: { width: Number(width), height: 1000 },
});
try {
  const page = await context.newPage();
  await page.goto(pathToFileURL(file).href + (anchor ? '#' + anchor : ''));
  await page.screenshot({ path: out });
} finally {
  await context.close();
  rmSync(profile, { recursive: true, force: true });
}
