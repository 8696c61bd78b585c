// Debian's Chromium as every browser check starts it: headless, without the background
// traffic of a first run, and without the sandbox that root cannot have.
import { execFileSync } from 'node:child_process';

export const executablePath = execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();

// The command-line switches, with any a check adds (a picture hides its scrollbars).
export function chromiumArgs(...extra) {
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', ...extra];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}
