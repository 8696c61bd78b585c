// node pictures.mjs PAGE.xhtml OUT.png WIDTH HEIGHT SCALE: one screen of a chapter as a phone
// shows it (a WIDTH x HEIGHT CSS-pixel viewport at SCALE device pixels per CSS pixel), for
// the README. Run by tests/browser/pictures, which says what it needs.
import { chromium } from 'playwright-core';
import { executablePath, chromiumArgs } from './chromium.mjs';
import { pathToFileURL } from 'node:url';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [file, out, width = '390', height = '760', scale = '2'] = process.argv.slice(2);
if (!file || !out) {
  console.error('usage: node pictures.mjs PAGE.xhtml OUT.png [WIDTH HEIGHT SCALE]');
  process.exit(2);
}
const profile = mkdtempSync(path.join(os.tmpdir(), 'fo2epub-pictures-'));
const args = chromiumArgs('--hide-scrollbars');
const context = await chromium.launchPersistentContext(profile, {
  executablePath, args, headless: true,
  viewport: { width: Number(width), height: Number(height) }, deviceScaleFactor: Number(scale),
});
try {
  const page = await context.newPage();
  await page.goto(pathToFileURL(path.resolve(file)).href);
  // A reading system sets the text in from the screen's edges; a bare browser window does not.
  await page.addStyleTag({ content: 'html { background: #fff } body { margin: 1.2em 1em }' });
  await page.screenshot({ path: out });
} finally {
  await context.close();
  rmSync(profile, { recursive: true, force: true });
}
