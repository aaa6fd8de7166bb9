// A static server for the site on 127.0.0.1, as a host serves it: every file gzipped when the browser
// accepts it (made once, then kept), with its type and length. Prints the address on its first line.
//   node serve.js SITE [PORT]    (PORT 0 or none: any free port)
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const site = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 0);
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json' };
const gzipped = new Map();

const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
  const file = path.join(site, name.endsWith('/') ? name + 'index.html' : name);
  if (!file.startsWith(site + path.sep) && file !== site) return answer(response, 403, 'forbidden');
  fs.readFile(file, (error, body) => {
    if (error) return answer(response, 404, 'not found');
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                      'Cache-Control': 'no-cache' };
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      const stat = fs.statSync(file);
      const key = file + ':' + stat.mtimeMs + ':' + stat.size;
      if (!gzipped.has(key)) gzipped.set(key, zlib.gzipSync(body, { level: 9 }));
      body = gzipped.get(key);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
});
function answer(response, code, text) {
  response.writeHead(code, { 'Content-Type': 'text/plain' });
  response.end(text + '\n');
}
server.listen(port, '127.0.0.1', () => {
  console.log('http://127.0.0.1:' + server.address().port + '/');
});
