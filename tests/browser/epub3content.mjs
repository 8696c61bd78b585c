// EPUB 3 content in headless Chromium, which has MathML Core: every noteref leads to an
// aside of type footnote in its file, and every formula renders: a non-empty box that
// holds all its text (each piece as wide as it is and the box of its token inside).
// usage: node epub3content.mjs FOLDER (an unzipped book; at least one note and one formula expected)
import { chromium } from 'playwright-core';
import { executablePath, chromiumArgs } from './chromium.mjs';
import { readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const [folder] = process.argv.slice(2);
if (!folder) {
  console.error('usage: node epub3content.mjs FOLDER');
  process.exit(2);
}
const files = readdirSync(folder, { recursive: true }).filter(f => f.endsWith('.xhtml') && !f.endsWith('nav.xhtml'));
const args = chromiumArgs();

const browser = await chromium.launch({ executablePath, args });
const problems = [];
let notes = 0, formulas = 0;
try {
  const page = await browser.newPage({ viewport: { width: 400, height: 800 } });
  for (const file of files) {
    await page.goto(pathToFileURL(resolve(join(folder, file))).href);
    const found = await page.evaluate(() => {
      const OPS = 'http://www.idpf.org/2007/ops', MATHML = 'http://www.w3.org/1998/Math/MathML';
      const result = { problems: [], notes: 0, formulas: 0 };
      for (const ref of document.querySelectorAll('a')) {
        if (ref.getAttributeNS(OPS, 'type') !== 'noteref') continue;
        result.notes++;
        const target = document.getElementById((ref.getAttribute('href') || '').replace(/^#/, ''));
        if (!target || target.localName !== 'aside' || target.getAttributeNS(OPS, 'type') !== 'footnote')
          result.problems.push(`noteref ${ref.getAttribute('href')} leads to ${target ? target.localName : 'nothing'}`);
      }
      for (const math of document.getElementsByTagNameNS(MATHML, 'math')) {
        result.formulas++;
        const box = math.getBoundingClientRect();
        const name = math.getAttribute('alttext');
        if (box.width <= 0 || box.height <= 0) {
          result.problems.push(`formula "${name}" has an empty box`);
          continue;
        }
        const walker = document.createTreeWalker(math, NodeFilter.SHOW_TEXT);
        for (let text = walker.nextNode(); text; text = walker.nextNode()) {
          if (!text.data.trim()) continue;
          const range = document.createRange();
          range.selectNodeContents(text);
          // A text range is as tall as the font's line; its token's box is the ink MathML lays out.
          const r = range.getBoundingClientRect();
          const token = text.parentNode.getBoundingClientRect();
          const inside = r.width > 0 && r.left >= box.left - 1 && r.right <= box.right + 1 && token.height > 0 &&
                         token.top >= box.top - 1 && token.bottom <= box.bottom + 1;
          if (!inside) result.problems.push(`formula "${name}": "${text.data.trim()}" is not shown inside it`);
        }
      }
      return result;
    });
    notes += found.notes;
    formulas += found.formulas;
    for (const problem of found.problems) problems.push(`${file}: ${problem}`);
  }
} finally {
  await browser.close();
}
if (notes === 0) problems.push('no noteref at all');
if (formulas === 0) problems.push('no formula at all');
for (const problem of problems) console.error(`FAIL ${folder}: ${problem}`);
console.log(`EPUB 3 content: ${notes} notes, ${formulas} formulas in ${files.length} files: ${problems.length ? 'failed' : 'all sound'}`);
process.exit(problems.length ? 1 : 0);
