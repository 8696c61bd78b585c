// Accessibility of the books as assistive technology meets them:
//  1. Ace by DAISY on the sample and every corpus book, each as an EPUB 2 and as an EPUB 3
//     book, and on the footnotes and formulas fixture as EPUB 3; any critical, serious or moderate violation fails, except those ace-known.json
//     still allows for a book (a list that only shrinks: a count above it fails, and one
//     below it is reported so it can be lowered). A book that claims EPUB Accessibility
//     conformance (dcterms:conformsTo) fails on any violation at all, minor ones included;
//  2. the accessibility tree Chromium builds for a chapter of structure.fo, which must show
//     headings, a list with its items, a table with column headers and a list of terms.
// usage: node accessibility.mjs FO2EPUB SAMPLE.fo CORPUS_DIR WORK_DIR
// CORPUS_DIR may be missing; its books are then skipped with a note.
import { chromium } from 'playwright-core';
import { executablePath, chromiumArgs } from './chromium.mjs';
import { execFileSync, execFile } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { pathToFileURL, fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import path from 'node:path';

const [tool, sample, corpus, work] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const run = promisify(execFile);
const gating = new Set(['critical', 'serious', 'moderate']);
const known = JSON.parse(readFileSync(path.join(here, 'ace-known.json'), 'utf8'));
let failed = 0;

function convert(fo, name, options = []) {
  const epub = path.join(work, `${name}.epub`);
  execFileSync(tool, [fo, '-o', epub, ...options], { stdio: ['ignore', 'ignore', 'inherit'] });
  return epub;
}

// Whether the book's package claims a conformance: then nothing may be violated.
function claimsConformance(epub) {
  const opf = execFileSync('unzip', ['-p', epub, 'OEBPS/epb.opf']).toString();
  return /<meta property="dcterms:conformsTo">/.test(opf);
}

// Violations of the gating impacts (of every impact for a book that claims conformance),
// counted by rule.
async function aceViolations(epub, name, strict) {
  const out = path.join(work, `ace-${name}`);
  // A file of a megabyte (Linux-Dictionary's) takes axe minutes on a busy machine: Ace's
  // 4 minutes per document would fail the book for the machine's load.
  await run(path.join(here, 'node_modules', '.bin', 'ace-puppeteer'), ['-f', '-s', '-T', '1800000', '-o', out, epub], {
    env: { ...process.env, PUPPETEER_EXECUTABLE_PATH: executablePath },
    maxBuffer: 64 << 20,
  });
  const report = JSON.parse(readFileSync(path.join(out, 'report.json'), 'utf8'));
  const counts = {};
  for (const subject of report.assertions || [])
    for (const assertion of subject.assertions || []) {
      const test = assertion['earl:test'];
      if (!strict && !gating.has(test['earl:impact'])) continue;
      const rule = test['dct:title'];
      counts[rule] = (counts[rule] || 0) + 1;
    }
  return counts;
}

function judge(name, counts, remark = '') {
  const allowed = known[name] || {};
  const problems = [], progress = [];
  for (const [rule, count] of Object.entries(counts))
    if (count > (allowed[rule] || 0)) problems.push(`${rule} ${count}` + (allowed[rule] ? ` (known ${allowed[rule]})` : ''));
  for (const [rule, count] of Object.entries(allowed))
    if ((counts[rule] || 0) < count) progress.push(`${rule} ${counts[rule] || 0} (known ${count}: lower it)`);
  if (problems.length) {
    console.log(`FAIL ace ${name}${remark}: ${problems.join(', ')}`);
    failed++;
  } else {
    console.log(`ok   ace ${name}${remark}` + (progress.length ? `; ${progress.join(', ')}` : ''));
  }
}

const books = [[sample, 'sample']];
if (corpus && existsSync(corpus)) {
  for (const entry of readdirSync(corpus, { withFileTypes: true }).filter(e => e.isDirectory()).map(e => e.name).sort()) {
    const fo = path.join(corpus, entry, `${entry}.fo`);
    if (existsSync(fo)) books.push([fo, entry]);
  }
} else {
  console.log(`note: no corpus at ${corpus}; Ace checks the sample only`);
}

// Ace drives one Chromium per book; a few at once keep the run short without swamping the machine.
const queue = books.flatMap(([fo, name]) => [
  { name, epub: convert(fo, name) },
  { name: `${name} (EPUB 3)`, epub: convert(fo, `${name}-3`, ['--epub-version', '3']) },
]);
// Pop-up footnotes and native MathML, which only EPUB 3 books have.
const notesAndMath = path.join(here, '..', 'cli', 'fixtures', 'notes-and-math.fo');
queue.push({ name: 'notes-and-math (EPUB 3)', epub: convert(notesAndMath, 'notes-and-math-3', ['--epub-version', '3']) });
const workers = Array.from({ length: Math.min(4, queue.length) }, async () => {
  for (let book; (book = queue.shift());) {
    try {
      const strict = claimsConformance(book.epub);
      judge(book.name, await aceViolations(book.epub, path.basename(book.epub, '.epub'), strict),
            strict ? ', which claims conformance' : '');
    } catch (error) {
      const detail = `${error.stderr || ''}${error.stdout || ''}`.trim().split('\n').slice(-5).join(' | ');
      console.log(`FAIL ace ${book.name}: ${error.message.split('\n')[0]}${detail ? ` (${detail})` : ''}`);
      failed++;
    }
  }
});
await Promise.all(workers);

// What a screen reader is told about one chapter.
const structure = convert(path.join(here, 'structure.fo'), 'structure');
const unpacked = path.join(work, 'structure');
mkdirSync(unpacked, { recursive: true });
execFileSync('unzip', ['-q', '-o', structure, '-d', unpacked]);
const args = chromiumArgs();
const browser = await chromium.launch({ executablePath, args, headless: true });
try {
  const page = await browser.newPage();
  await page.goto(pathToFileURL(path.join(unpacked, 'OEBPS', 'tea.html')).href);
  const tree = await page.locator('body').ariaSnapshot();
  const expected = [
    ['a heading of level 1', /- heading "Tea" \[level=1\]/],
    ['a heading of level 2 below it', /- heading "Kinds" \[level=2\]/],
    ['a list of three items', t => /^- list:$/m.test(t) && (t.match(/^  - listitem\b/gm) || []).length === 3],
    ['a table', /- table/],
    ['column headers', /- columnheader "Kind"/],
    ['a list of terms, each with its definition', t => /^- term: Water\n- definition:\n {2}- paragraph: Just off/m.test(t) &&
      (t.match(/^- term:/gm) || []).length === 2 && (t.match(/^- definition:/gm) || []).length === 2],
  ];
  for (const [what, check] of expected) {
    const ok = typeof check === 'function' ? check(tree) : check.test(tree);
    console.log(ok ? `ok   screen reader: ${what}` : `FAIL screen reader: ${what}`);
    if (!ok) failed++;
  }
  if (failed) console.log(tree);
} finally {
  await browser.close();
}

console.log(failed ? `${failed} accessibility check(s) failed` : 'all accessibility checks passed');
process.exit(failed ? 1 : 0);
