// The peer engine's build+calc step for the two sheets formula_bench builds (BM_ChainBuildAndCalculate,
// BM_IndependentBuildAndCalculate), timed inside this process: the sheet's cells are made first,
// the step is the engine built from them with every formula calculated. Each shape runs a few
// times in one process; each run's time and the median are printed.
//
//   mkdir -p build/hyperformula && cp bench/hyperformula/package.json build/hyperformula/
//   npm install --prefix build/hyperformula   (once, outside the sources: never committed)
//   node bench/hyperformula/build_and_calculate.js [runs]
'use strict';
const path = require('path');
const {performance} = require('perf_hooks');
const {HyperFormula} = require(path.join(__dirname, '../../build/hyperformula/node_modules/hyperformula'));

// A1 holds 1, A(n) holds =A(n-1)+1.
function chain(count) {
  const rows = [[1]];
  for (let row = 1; row < count; ++row) rows.push([`=A${row}+1`]);
  return {rows, check: (hf) => hf.getCellValue({sheet: 0, row: count - 1, col: 0}) === count};
}

// A(n) holds n-1, B(n) holds =A(n)*2+1.
function independent(count) {
  const rows = [];
  for (let row = 0; row < count; ++row) rows.push([row, `=A${row + 1}*2+1`]);
  return {rows, check: (hf) => hf.getCellValue({sheet: 0, row: count - 1, col: 1}) === (count - 1) * 2 + 1};
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const runs = Number(process.argv[2] || 5);
for (const [name, make, count] of [['chain', chain, 100000], ['independent', independent, 200000]]) {
  const times = [];
  for (let run = 0; run < runs; ++run) {
    const sheet = make(count);
    const start = performance.now();
    const hf = HyperFormula.buildFromArray(sheet.rows, {licenseKey: 'gpl-v3', maxRows: 1048576});
    const ms = performance.now() - start;
    if (!sheet.check(hf)) throw new Error(`${name}: the formulas were not calculated`);
    hf.destroy();
    times.push(ms);
  }
  console.log(`${name} ${count}: build_and_calculate_ms ${times.map((t) => t.toFixed(1)).join(' ')} median ${
      median(times).toFixed(1)}`);
}
