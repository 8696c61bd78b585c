// How a converted book reads on a phone: for each content file of an unpacked book, at 400 CSS
// pixels wide in headless Chromium, where body paragraphs start, whether any image is wider
// than its column, and how listings wrap. Prints one line per book and fails when the body text
// starts more than 1em from the body's edge (median) or 3em (90th percentile), an image sticks
// out, a content file is over 300 KB, or a listing line that wraps does not hang under its
// start, loses its leading spaces, or copies as other text than the listing's lines.
// usage: node screen.mjs WORK_DIR NAME=UNPACKED_BOOK_DIR[=listing]...
import { chromium } from 'playwright-core';
import { executablePath, chromiumArgs } from './chromium.mjs';
import { pathToFileURL } from 'node:url';
import { readdirSync, statSync } from 'node:fs';
import path from 'node:path';

const [work, ...books] = process.argv.slice(2);
const args = chromiumArgs();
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

// In the page: each listing (a block whose lines are inline-blocks with a negative
// text-indent) whose lines wrap or start with spaces. A wrapped line's later lines must start
// right of its first; leading spaces must take their width; selecting the whole listing must
// copy exactly its text, line for line.
function measureListings() {
  const problems = [];
  let wrapped = 0, indented = 0, listings = 0;
  const isLine = el => el.tagName === 'SPAN' && getComputedStyle(el).display === 'inline-block' &&
    parseFloat(getComputedStyle(el).textIndent) < 0;
  const blocks = new Set();
  for (const span of document.querySelectorAll('span')) if (isLine(span)) blocks.add(span.parentElement);
  for (const block of blocks) {
    listings++;
    const where = `listing "${block.textContent.slice(0, 30)}"`;
    for (const line of block.children) {
      if (!isLine(line)) continue;
      const range = document.createRange();
      range.selectNodeContents(line);
      const rects = [...range.getClientRects()].filter(r => r.width > 0);
      if (!rects.length) continue;
      const tops = [...new Set(rects.map(r => Math.round(r.top)))].sort((a, b) => a - b);
      const lefts = tops.map(top => Math.min(...rects.filter(r => Math.round(r.top) === top).map(r => r.left)));
      const em = parseFloat(getComputedStyle(line).fontSize);
      if (lefts.length > 1) {
        wrapped++;
        const low = Math.min(...lefts.slice(1));
        if (low < lefts[0] + em) problems.push(`${where}: a continuation starts ${(low - lefts[0]).toFixed(1)}px from its line's start`);
      }
      const spaces = line.textContent.match(/^ */)[0].length;
      if (spaces >= 2 && spaces < line.textContent.length) {
        indented++;
        // The first visible character stands as far in as the spaces are wide.
        const walker = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
        const first = walker.nextNode();
        let offset = spaces, node = first;
        while (node && offset >= node.length) { offset -= node.length; node = walker.nextNode(); }
        const glyph = document.createRange();
        glyph.setStart(node, offset);
        glyph.setEnd(node, offset + 1);
        const space = document.createRange();
        space.setStart(first, 0);
        space.setEnd(first, 1);
        const box = glyph.getBoundingClientRect();
        const inset = box.left - lefts[0];
        const width = space.getBoundingClientRect().width;
        // More spaces than a line holds wrap, as spaces do; the rest must take their width.
        if (Math.round(box.top) <= tops[0] + 1 && inset < (spaces - 0.5) * width)
          problems.push(`${where}: ${spaces} leading spaces take ${inset.toFixed(1)}px`);
      }
    }
    const selection = getSelection();
    selection.selectAllChildren(block);
    const copied = selection.toString();
    selection.removeAllRanges();
    // A linefeed that ends the block makes no line, so a copy need not end with it.
    const lines = block.textContent.replace(/\n+$/, '');
    for (const [how, text] of [['a selection', copied], ['innerText', block.innerText]]) {
      const got = text.replace(/\n+$/, '');
      if (got === lines) continue;
      let at = 0;
      while (at < got.length && got[at] === lines[at]) at++;
      const around = t => JSON.stringify(t.slice(Math.max(0, at - 10), at + 10));
      problems.push(`${where}: ${how} copies ${around(got)} for ${around(lines)}`);
    }
  }
  return { listings, wrapped, indented, problems };
}

const quantile = (sorted, q) => sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : 0;

const context = await chromium.launchPersistentContext(path.join(work, 'screen-profile'), {
  executablePath, args, headless: true, viewport: { width: 400, height: 800 },
});
let failed = 0;
try {
  const page = await context.newPage();
  for (const argument of books) {
    const [name, folder, kind] = argument.split('=');
    const oebps = path.join(folder, 'OEBPS');
    const all = readdirSync(oebps).filter(f => f.endsWith('.html')).sort();
    const step = Math.max(1, Math.ceil(all.length / kFilesPerBook));
    const files = all.filter((_, i) => i % step === 0);
    const starts = [];
    const overflows = [];
    const listings = { listings: 0, wrapped: 0, indented: 0, problems: [] };
    for (const file of files) {
      await page.goto(pathToFileURL(path.join(oebps, file)).href);
      const result = await page.evaluate(measure);
      const step = Math.max(1, Math.ceil(result.starts.length / kParagraphsPerFile));
      starts.push(...result.starts.filter((_, i) => i % step === 0));
      overflows.push(...result.overflows.map(o => `${file}: ${o}`));
      const lines = await page.evaluate(measureListings);
      for (const key of ['listings', 'wrapped', 'indented']) listings[key] += lines[key];
      listings.problems.push(...lines.problems.map(p => `${file}: ${p}`));
    }
    starts.sort((a, b) => a - b);
    const median = quantile(starts, 0.5), p90 = quantile(starts, 0.9);
    const problems = [];
    const large = all.filter(f => statSync(path.join(oebps, f)).size > 300 * 1000);
    if (large.length) problems.push(`${large.length} file(s) over 300 KB: ${large.slice(0, 3).join(', ')}`);
    if (median > 1) problems.push(`median start ${median.toFixed(2)}em`);
    if (p90 > 3) problems.push(`90th percentile ${p90.toFixed(2)}em`);
    if (overflows.length) problems.push(`${overflows.length} image(s) past their column, e.g. ${overflows[0]}`);
    if (listings.problems.length) problems.push(`${listings.problems.length} listing fault(s), e.g. ${listings.problems[0]}`);
    // A book given as a listing fixture (NAME=DIR=listing) must show the wrap it was made for.
    if (kind === 'listing' && !(listings.wrapped && listings.indented)) problems.push('no listing line wraps and keeps its leading spaces');
    const figures = `${files.length} files, ${starts.length} paragraphs: median ${median.toFixed(2)}em, 90th ${p90.toFixed(2)}em; ` +
      `${listings.listings} listings, ${listings.wrapped} wrapped lines, ${listings.indented} indented lines`;
    console.log(problems.length ? `FAIL ${name}: ${problems.join('; ')} (${figures})` : `ok   ${name}: ${figures}`);
    if (problems.length) failed++;
  }
} finally {
  await context.close();
}
process.exit(failed ? 1 : 0);
