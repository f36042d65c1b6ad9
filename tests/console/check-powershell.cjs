// Prints every syntax error tree-sitter's PowerShell grammar finds in the
// files named, FILE:LINE:COLUMN each; exits 1 when there was one.
const { Parser, Language } = require('web-tree-sitter');
const fs = require('fs');

(async () => {
  await Parser.init();
  const parser = new Parser();
  parser.setLanguage(await Language.load(require.resolve('tree-sitter-powershell/tree-sitter-powershell.wasm')));
  let failed = 0;
  for (const file of process.argv.slice(2)) {
    const tree = parser.parse(fs.readFileSync(file, 'utf8'));
    const errors = [];
    const walk = (node) => {
      if (node.isError || node.isMissing) errors.push(node);
      else if (node.hasError) for (const child of node.children) walk(child);
    };
    walk(tree.rootNode);
    for (const node of errors)
      console.log(`${file}:${node.startPosition.row + 1}:${node.startPosition.column + 1}: ` +
                  (node.isMissing ? `missing ${node.type}` : `syntax error near: ${node.text.slice(0, 60)}`));
    if (errors.length) failed++;
    else console.log(`${file}: ok`);
  }
  process.exit(failed ? 1 : 0);
})();
