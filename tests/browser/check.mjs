// Layout facts of the rendered fixture, checked in headless Chromium.
// usage: node check.mjs FIXTURE.xhtml WORK_DIR
import { chromium } from 'playwright-core';
import { executablePath, chromiumArgs } from './chromium.mjs';
import { pathToFileURL } from 'node:url';
import path from 'node:path';

const [file, work] = process.argv.slice(2);
const args = chromiumArgs();

// Each check runs in the page and returns null when it holds, else what it saw.
const checks = [
  ['bold is 700', () => {
    const w = getComputedStyle(document.getElementById('bold')).fontWeight;
    return w === '700' ? null : `font-weight ${w}`;
  }],
  ['200% is twice the parent size', () => {
    const parent = parseFloat(getComputedStyle(document.getElementById('sizeParent')).fontSize);
    const child = parseFloat(getComputedStyle(document.getElementById('double')).fontSize);
    return Math.abs(child - 2 * parent) < 0.01 ? null : `parent ${parent}px, child ${child}px`;
  }],
  ['nested start-indent 3em sits 3em from the body edge', () => {
    const body = document.body.getBoundingClientRect().left + parseFloat(getComputedStyle(document.body).paddingLeft);
    const nested = document.getElementById('nested');
    const em = parseFloat(getComputedStyle(nested).fontSize);
    const offset = nested.getBoundingClientRect().left - body;
    return Math.abs(offset - 3 * em) < 0.5 ? null : `offset ${offset}px, 3em = ${3 * em}px`;
  }],
  ['justified text fills its lines', () => {
    const block = document.getElementById('justified');
    if (getComputedStyle(block).textAlign !== 'justify') return `text-align ${getComputedStyle(block).textAlign}`;
    const range = document.createRange();
    range.selectNodeContents(block);
    const lines = new Map();
    for (const r of range.getClientRects()) lines.set(Math.round(r.top), Math.max(lines.get(Math.round(r.top)) || 0, r.right));
    const rights = [...lines.values()];
    if (rights.length < 3) return `only ${rights.length} lines`;
    const edge = block.getBoundingClientRect().right;
    const ragged = rights.slice(0, -1).filter(r => Math.abs(r - edge) > 1.5);
    return ragged.length === 0 ? null : `lines end at ${rights.join(', ')} not ${edge}`;
  }],
  ['preserved linefeeds break lines', () => {
    const a = document.getElementById('line1').getBoundingClientRect();
    const b = document.getElementById('line2').getBoundingClientRect();
    return b.top >= a.bottom - 0.5 ? null : `alpha ends at ${a.bottom}, beta starts at ${b.top}`;
  }],
  ['list labels sit left of their bodies at body-start()', () => {
    const list = document.getElementById('list').getBoundingClientRect().left;
    const problems = [];
    for (const n of [1, 2]) {
      const label = document.getElementById('label' + n).getBoundingClientRect();
      const body = document.getElementById('body' + n);
      const b = body.getBoundingClientRect();
      const em = parseFloat(getComputedStyle(body).fontSize);
      // provisional-distance-between-starts = 4em * 0.60 + 1em = 3.4em
      if (Math.abs(b.left - list - 3.4 * em) > 0.5) problems.push(`body ${n} at ${b.left - list}px, not ${3.4 * em}px`);
      if (label.right > b.left + 0.5) problems.push(`label ${n} ends at ${label.right}, body starts at ${b.left}`);
      if (Math.abs(label.top - b.top) > 2) problems.push(`label ${n} top ${label.top}, body top ${b.top}`);
      if (label.width < 1) problems.push(`label ${n} invisible`);
    }
    return problems.length ? problems.join('; ') : null;
  }],
  ['a label longer than its box keeps a gap before the body text', () => {
    const label = document.getElementById('label10');
    const range = document.createRange();
    range.selectNodeContents(label);
    const text = range.getBoundingClientRect();
    const word = document.getElementById('word10').getBoundingClientRect();
    const em = parseFloat(getComputedStyle(label).fontSize);
    const lines = new Set([...range.getClientRects()].map(r => Math.round(r.top)));
    if (lines.size !== 1) return `the label breaks over ${lines.size} lines`;
    if (Math.abs(word.top - text.top) > 2) return `"Using" at ${word.top}, label at ${text.top}`;
    return word.left - text.right >= 0.15 * em ? null : `label text ends at ${text.right}, body text starts at ${word.left}`;
  }],
  ['a print-wide term column stacks the term above a modestly indented definition', () => {
    const list = document.getElementById('terms').getBoundingClientRect();
    const term = document.getElementById('term').getBoundingClientRect();
    const definition = document.getElementById('definition');
    const d = definition.getBoundingClientRect();
    const em = parseFloat(getComputedStyle(definition).fontSize);
    const problems = [];
    if (d.top < term.bottom - 0.5) problems.push(`definition top ${d.top} above the term's bottom ${term.bottom}`);
    if (d.left - list.left > 2 * em + 0.5) problems.push(`definition indented ${d.left - list.left}px`);
    if (d.width < list.width - 2 * em - 0.5) problems.push(`definition only ${d.width}px wide in ${list.width}px`);
    return problems.length ? problems.join('; ') : null;
  }],
  ['proportional columns keep their ratio', () => {
    const a = document.getElementById('cellA').getBoundingClientRect().width;
    const b = document.getElementById('cellB').getBoundingClientRect().width;
    return Math.abs(b / a - 2) < 0.02 ? null : `widths ${a} and ${b}`;
  }],
  ['a spanned cell covers its columns', () => {
    const a = document.getElementById('cellA').getBoundingClientRect();
    const b = document.getElementById('cellB').getBoundingClientRect();
    const s = document.getElementById('spanned').getBoundingClientRect();
    return Math.abs(s.left - a.left) < 0.5 && Math.abs(s.right - b.right) < 0.5 ? null : `span ${s.left}-${s.right}, columns ${a.left}-${b.right}`;
  }],
  ['code keeps the size of its text', () => {
    const text = parseFloat(getComputedStyle(document.getElementById('codeText')).fontSize);
    const problems = [];
    for (const id of ['code', 'listing']) {
      const size = parseFloat(getComputedStyle(document.getElementById(id)).fontSize);
      if (Math.abs(size - text) > 0.01) problems.push(`${id} ${size}px in ${text}px text`);
    }
    return problems.length ? problems.join('; ') : null;
  }],
  ['long tokens and URLs wrap inside the screen', () => {
    const width = document.documentElement.clientWidth;
    const problems = [];
    for (const id of ['listing', 'url', 'fixedTable']) {
      const box = document.getElementById(id);
      if (box.scrollWidth > box.clientWidth + 1) problems.push(`${id} scrolls ${box.scrollWidth}px in ${box.clientWidth}px`);
    }
    if (document.documentElement.scrollWidth > width) problems.push(`page ${document.documentElement.scrollWidth}px wide in ${width}px`);
    return problems.length ? problems.join('; ') : null;
  }],
  ['print\'s body indent is the column\'s edge; deeper indents stay', () => {
    const body = document.body.getBoundingClientRect().left + parseFloat(getComputedStyle(document.body).paddingLeft);
    const problems = [];
    for (const id of ['outdented', 'indentedBody']) {
      const left = document.getElementById(id).getBoundingClientRect().left - body;
      if (Math.abs(left) > 0.5) problems.push(`${id} starts ${left}px in`);
    }
    const nested = document.getElementById('nestedBody');
    const em = parseFloat(getComputedStyle(nested).fontSize);
    const left = nested.getBoundingClientRect().left - body;
    if (Math.abs(left - 2 * em) > 0.5) problems.push(`nestedBody starts ${left}px in, not 2em`);
    return problems.length ? problems.join('; ') : null;
  }],
  ['a forced break goes on the next block with content, never on an empty element', () => {
    const after = document.getElementById('afterBreak');
    if (getComputedStyle(after).breakBefore !== 'page') return `afterBreak breaks ${getComputedStyle(after).breakBefore}`;
    const empty = [...document.body.querySelectorAll('*')].filter(e => !e.textContent.trim() && !e.querySelector('img, svg') &&
      e.tagName !== 'IMG' && [getComputedStyle(e).breakBefore, getComputedStyle(e).breakAfter].includes('page'));
    return empty.length ? `${empty.length} empty element(s) carry the break` : null;
  }],
  ['hyphenation where the FO asks for it, with the prefixed forms', () => {
    const on = getComputedStyle(document.getElementById('hyphenated'));
    const off = getComputedStyle(document.getElementById('unhyphenated'));
    if (on.hyphens !== 'auto') return `hyphenated: hyphens ${on.hyphens}`;
    if (off.hyphens === 'auto') return 'unhyphenated text hyphenates';
    // The forms Chromium does not compute, read from the sheet.
    const sheet = document.querySelector('style').textContent;
    for (const name of ['-epub-hyphens:auto', '-webkit-hyphens:auto', 'adobe-hyphenate:auto'])
      if (!sheet.includes(name)) return `no ${name} in the style sheet`;
    return null;
  }],
  ['headings and prose never break inside a word', () => {
    const heading = document.getElementById('heading2');
    const style = getComputedStyle(heading);
    if (style.overflowWrap !== 'normal' || style.wordBreak !== 'normal') return `overflow-wrap ${style.overflowWrap}`;
    // "Contributed", joined to its label by no-break spaces, stays on one line.
    const text = heading.firstChild.nodeType === 3 ? heading.firstChild : heading.querySelector('*').firstChild;
    const at = text.data.indexOf('Contributed');
    const range = document.createRange();
    range.setStart(text, at);
    range.setEnd(text, at + 'Contributed'.length);
    const lines = new Set([...range.getClientRects()].map(r => Math.round(r.top)));
    return lines.size === 1 ? null : `"Contributed" spans ${lines.size} lines`;
  }],
  ['footnote marker and note link both ways', () => {
    const marker = [...document.querySelectorAll('a[href^="#"]')].find(a => a.textContent === '1' && a.id);
    if (!marker) return 'no marker link';
    const note = document.getElementById(marker.getAttribute('href').slice(1));
    if (!note) return `no note ${marker.getAttribute('href')}`;
    const back = note.querySelector('a[href]');
    if (!back || back.getAttribute('href') !== '#' + marker.id) return 'the note does not link back first';
    if (marker.closest('sup') || marker.querySelector('sup')) return 'sup around or inside the link';
    return note.getBoundingClientRect().top > marker.getBoundingClientRect().top ? null : 'the note is not after the text';
  }],
];

// Checked at a phone's width and a desktop's: images keep the ratio of their FO sizes in the
// flow and in cells, and none is wider than its column.
const imageCheck = () => {
  const width = id => document.getElementById(id).getBoundingClientRect().width;
  const problems = [];
  for (const [wide, narrow] of [['wide', 'narrow'], ['cellWide', 'cellNarrow']]) {
    const ratio = width(wide) / width(narrow);
    if (Math.abs(ratio - 2.5) > 0.05) problems.push(`${wide}:${narrow} = ${ratio.toFixed(3)}`);
  }
  for (const img of document.querySelectorAll('img')) {
    const box = img.getBoundingClientRect();
    const column = img.closest('p, div, td').getBoundingClientRect();
    if (box.right > column.right + 0.5) problems.push(`${img.id || 'an image'} ends at ${box.right}, its column at ${column.right}`);
  }
  return problems.length ? problems.join('; ') : null;
};

const context = await chromium.launchPersistentContext(path.join(work, 'profile'), {
  executablePath, args, headless: true, viewport: { width: 420, height: 800 },
});
let failed = 0;
try {
  const page = await context.newPage();
  await page.goto(pathToFileURL(file).href);
  if (await page.evaluate(() => document.getElementsByTagName('parsererror').length) > 0) {
    console.log('FAIL the fixture is not well-formed XHTML');
    failed++;
  }
  for (const [name, fn] of checks) {
    const problem = await page.evaluate(fn);
    console.log(problem === null ? `ok   ${name}` : `FAIL ${name}: ${problem}`);
    if (problem !== null) failed++;
  }
  for (const width of [400, 1200]) {
    await page.setViewportSize({ width, height: 800 });
    const problem = await page.evaluate(imageCheck);
    const name = `images keep their 2.5:1 ratio and their column at ${width}px`;
    console.log(problem === null ? `ok   ${name}` : `FAIL ${name}: ${problem}`);
    if (problem !== null) failed++;
  }
} finally {
  await context.close();
}
console.log(failed ? `${failed} browser check(s) failed` : 'all browser checks passed');
process.exit(failed ? 1 : 0);
