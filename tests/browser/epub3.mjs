// EPUB 3 books opened by epub.js, a reading engine nobody here wrote, in headless Chromium:
// each book opens, its navigation has the NCX's points, with the same targets in the same
// order, and each entry resolves to a spine section that holds its fragment.
// usage: node epub3.mjs BOOK.epub...
import { chromium } from 'playwright-core';
import { executablePath, chromiumArgs } from './chromium.mjs';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const bookPaths = process.argv.slice(2);
if (!bookPaths.length) {
  console.error('usage: node epub3.mjs BOOK.epub...');
  process.exit(2);
}
const require = createRequire(import.meta.url);
const args = chromiumArgs();

const browser = await chromium.launch({ executablePath, args });
let failed = 0;
try {
  for (const bookPath of bookPaths) {
    const page = await browser.newPage();
    await page.addScriptTag({ path: require.resolve('jszip/dist/jszip.min.js') });
    await page.addScriptTag({ path: require.resolve('epubjs/dist/epub.min.js') });
    const problems = await page.evaluate(async (base64) => {
      const bytes = Uint8Array.from(atob(base64), c => c.charCodeAt(0)).buffer;
      const book = ePub(bytes);
      await book.ready;
      const found = [];
      const navigation = await book.loaded.navigation;
      const entries = [];
      const walk = items => items.forEach(item => { entries.push(item); walk(item.subitems || []); });
      walk(navigation.toc);
      const ncxName = Object.keys(book.archive.zip.files).find(name => name.endsWith('.ncx'));
      const ncx = await book.archive.zip.file(ncxName).async('string');
      const targets = [...new DOMParser().parseFromString(ncx, 'application/xml').getElementsByTagName('content')]
        .map(content => content.getAttribute('src'));
      if (entries.length !== targets.length) found.push(`${entries.length} navigation entries, ${targets.length} NCX points`);
      const differ = entries.findIndex((entry, i) => entry.href !== targets[i]);
      if (differ >= 0 && differ < targets.length)
        found.push(`navigation entry ${differ + 1} leads to ${entries[differ].href}, NCX point ${differ + 1} to ${targets[differ]}`);
      for (const entry of entries) {
        const [file, fragment] = entry.href.split('#');
        const section = book.spine.get(file);
        if (!section) {
          found.push(`"${entry.label.trim()}" (${entry.href}) is no spine section`);
          continue;
        }
        if (!fragment) continue;
        const contents = await section.load(book.load.bind(book));
        const document = contents.ownerDocument || contents;
        if (!document.getElementById(fragment)) found.push(`"${entry.label.trim()}": ${file} has no id ${fragment}`);
      }
      if (entries.length === 0) found.push('no navigation entries');
      return found;
    }, readFileSync(bookPath).toString('base64'));
    await page.close();
    for (const problem of problems) console.error(`FAIL ${bookPath}: ${problem}`);
    console.log(`epub.js: ${bookPath}: ${problems.length ? 'failed' : 'every navigation entry resolves'}`);
    if (problems.length) failed++;
  }
} finally {
  await browser.close();
}
process.exit(failed ? 1 : 0);
