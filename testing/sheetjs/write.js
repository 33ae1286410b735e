// Writes a workbook with SheetJS from a description: node write.js DESCRIPTION.json OUT
// The description is {"bookType": "wk1" | "wk3", "sheets": [{"name": N, "rows": [[cell, ...]]}]},
// a cell a number, a string, a boolean or null (no cell).
"use strict";
const fs = require("fs");
const XLSX = require("xlsx");

const [, , descPath, out] = process.argv;
if (!descPath || !out) {
  console.error("usage: node write.js DESCRIPTION.json OUT");
  process.exit(2);
}
const desc = JSON.parse(fs.readFileSync(descPath, "utf8"));
const wb = XLSX.utils.book_new();
for (const s of desc.sheets) {
  XLSX.utils.book_append_sheet(wb, XLSX.utils.aoa_to_sheet(s.rows), s.name);
}
fs.writeFileSync(out, XLSX.write(wb, { type: "buffer", bookType: desc.bookType }));
