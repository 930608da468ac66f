// The plain GoogleTest programs under node, and vorlix-experiment under node
// against the native program: the same rows, byte for byte.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { test } from 'node:test';
import { buildFolder, runNode } from './harness.mjs';

const nodeBuild = join(buildFolder, 'web-node');

// Under node, emscripten's files cannot stand for a full disk or a closed
// pipe, which those cases make.
const programs = [
  ['evolution_tests', []],
  ['experiment_tests', []],
  ['experiment_thread_tests', []],
  ['experiment_cli_tests', ['--gtest_filter=-Outputs/FailingOutput.*']],
];

for (const [program, args] of programs) {
  test(`${program} passes under node`, { timeout: 600000 }, () => {
    const result = runNode(join(nodeBuild, `${program}.js`), args);
    assert.equal(result.status, 0, `${result.stdout.slice(-3000)}\n${result.stderr}`);
    assert.match(result.stdout, /\[  PASSED  \] \d+ tests?\./);
  });
}

const experiments = [
  ['2,000 default runs', ['--runs', '2000', '--seed', '11']],
  ['a sweep over every mutation rate', ['--runs', '30', '--seed', '5', '--sweep-mutations', '1:100:1']],
  ['a sweep over offspring at a short limit', ['--runs', '200', '--seed', '7', '--max-generations', '40',
    '--sweep-offspring', '10:200:10']],
];

for (const [name, args] of experiments) {
  test(`vorlix-experiment under node gives the native rows for ${name}`, { timeout: 300000 }, () => {
    const native = spawnSync(join(buildFolder, 'experiment_cli/vorlix-experiment'), args,
      { encoding: 'utf8', maxBuffer: 1 << 28 });
    assert.equal(native.status, 0, native.stderr);
    const web = runNode(join(nodeBuild, 'experiment_cli/vorlix-experiment.js'), args);
    assert.equal(web.status, 0, web.stderr);
    assert.ok(native.stdout.startsWith('run,mutation_percent,offspring,max_generations,generations,reached_target\n'));
    assert.equal(web.stdout, native.stdout);
  });
}
