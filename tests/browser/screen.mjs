// How a converted book reads on a phone: for each content file of an unpacked book, at 400 CSS
// pixels wide in headless Chromium, where body paragraphs start and whether any image is wider
// than its column. Prints one line per book and fails when the body text starts more than 1em
// from the body's edge (median) or 3em (90th percentile), an image sticks out, or a content
// file is over 300 KB.
// usage: node screen.mjs WORK_DIR NAME=UNPACKED_BOOK_DIR...
import { chromium } from 'playwright-core';
import { execSync } from 'node:child_process';
import { pathToFileURL } from 'node:url';
import { readdirSync, statSync } from 'node:fs';
import path from 'node:path';

const [work, ...books] = process.argv.slice(2);
const executablePath = execSync('command -v chromium').toString().trim();
const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
// Enough files to see every kind of chapter, few enough to stay quick on a 4,000-file book.
const kFilesPerBook = 60;
// Paragraphs counted per file, evenly spread: an index or a glossary, with hundreds of
// indented entries, would otherwise outweigh every chapter of prose.
const kParagraphsPerFile = 20;

// In the page: where each paragraph's text starts, from the body's content edge, in em of the
// paragraph, and the images that reach past their column or the screen.
function measure() {
  const body = document.body.getBoundingClientRect();
  const bodyStyle = getComputedStyle(document.body);
  const bodyLeft = body.left + parseFloat(bodyStyle.paddingLeft) + parseFloat(bodyStyle.borderLeftWidth);
  const starts = [];
  for (const p of document.querySelectorAll('p')) {
    if (p.closest('table, pre') || p.textContent.trim().length < 20) continue;
    // Where its first line of text begins: a hanging indent starts it left of the rest.
    const range = document.createRange();
    range.selectNodeContents(p);
    const first = range.getClientRects()[0];
    if (first) starts.push((first.left - bodyLeft) / parseFloat(getComputedStyle(p).fontSize));
  }
  const overflows = [];
  const screen = document.documentElement.clientWidth;
  for (const img of document.querySelectorAll('img')) {
    const box = img.getBoundingClientRect();
    if (box.width === 0) continue;
    let column = img.parentElement;
    while (column && getComputedStyle(column).display.startsWith('inline')) column = column.parentElement;
    const c = column.getBoundingClientRect();
    const cs = getComputedStyle(column);
    const right = c.right - parseFloat(cs.paddingRight) - parseFloat(cs.borderRightWidth);
    if (box.right > right + 1 || box.right > screen + 1) overflows.push(`${img.src.split('/').pop()} ends at ${Math.round(box.right)}px, its column at ${Math.round(right)}px`);
  }
  return { starts, overflows };
}

const quantile = (sorted, q) => sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : 0;

const context = await chromium.launchPersistentContext(path.join(work, 'screen-profile'), {
  executablePath, args, headless: true, viewport: { width: 400, height: 800 },
});
let failed = 0;
try {
  const page = await context.newPage();
  for (const spec of books) {
    const [name, folder] = spec.split('=');
    const oebps = path.join(folder, 'OEBPS');
    const all = readdirSync(oebps).filter(f => f.endsWith('.html')).sort();
    const step = Math.max(1, Math.ceil(all.length / kFilesPerBook));
    const files = all.filter((_, i) => i % step === 0);
    const starts = [];
    const overflows = [];
    for (const file of files) {
      await page.goto(pathToFileURL(path.join(oebps, file)).href);
      const result = await page.evaluate(measure);
      const step = Math.max(1, Math.ceil(result.starts.length / kParagraphsPerFile));
      starts.push(...result.starts.filter((_, i) => i % step === 0));
      overflows.push(...result.overflows.map(o => `${file}: ${o}`));
    }
    starts.sort((a, b) => a - b);
    const median = quantile(starts, 0.5), p90 = quantile(starts, 0.9);
    const problems = [];
    const large = all.filter(f => statSync(path.join(oebps, f)).size > 300 * 1000);
    if (large.length) problems.push(`${large.length} file(s) over 300 KB: ${large.slice(0, 3).join(', ')}`);
    if (median > 1) problems.push(`median start ${median.toFixed(2)}em`);
    if (p90 > 3) problems.push(`90th percentile ${p90.toFixed(2)}em`);
    if (overflows.length) problems.push(`${overflows.length} image(s) past their column, e.g. ${overflows[0]}`);
    const figures = `${files.length} files, ${starts.length} paragraphs: median ${median.toFixed(2)}em, 90th ${p90.toFixed(2)}em`;
    console.log(problems.length ? `FAIL ${name}: ${problems.join('; ')} (${figures})` : `ok   ${name}: ${figures}`);
    if (problems.length) failed++;
  }
} finally {
  await context.close();
}
process.exit(failed ? 1 : 0);
