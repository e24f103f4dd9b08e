// Serves the browser build (index.html, zonkar.js, zonkar.wasm, zonkar.data) on
// 127.0.0.1 at a port the system picks, and prints the address once it listens.
//
//   node tools/web/serve.mjs DIR
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  // The browser compiles the program while it downloads only when served as wasm.
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

const root = path.resolve(process.argv[2] || '.');
if (!fs.existsSync(path.join(root, 'index.html'))) {
  console.error(`serve.mjs: no index.html in ${root}; run make web first`);
  process.exit(2);
}

const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const type = TYPES[path.extname(name)];
  // Only the page's own files, never a path out of the folder.
  if (!type || name.includes('/') || name.includes('\\')) {
    response.writeHead(404).end();
    return;
  }
  fs.readFile(path.join(root, name), (error, body) => {
    if (error) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': type, 'Content-Length': body.length, 'Cache-Control': 'no-store'});
    response.end(request.method === 'HEAD' ? undefined : body);
  });
});

server.listen(0, '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
