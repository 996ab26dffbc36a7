// Just enough PNG for comparing screenshots: 8-bit RGB or RGBA, not interlaced.
import zlib from 'node:zlib';

export function decodePng(buffer) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6)) throw new Error('unsupported PNG');
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  const previous = Buffer.alloc(stride), row = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = (line[i] + predicted) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) pixels[(y * width + x) * 4 + k] = row[x * channels + k];
      pixels[(y * width + x) * 4 + 3] = channels === 4 ? row[x * channels + 3] : 255;
    }
    row.copy(previous);
  }
  return { width, height, pixels };
}

// Whether `a`'s pixel at (x, y) has one within `reach` pixels around it in `b` that is off by
// no more than `threshold` in every channel.
function hasCloseMatch(a, b, x, y, threshold, reach) {
  const i = (y * a.width + x) * 4;
  for (let dy = -reach; dy <= reach; ++dy) {
    for (let dx = -reach; dx <= reach; ++dx) {
      const bx = x + dx, by = y + dy;
      if (bx < 0 || by < 0 || bx >= b.width || by >= b.height) continue;
      const j = (by * b.width + bx) * 4;
      if (Math.abs(a.pixels[i] - b.pixels[j]) <= threshold && Math.abs(a.pixels[i + 1] - b.pixels[j + 1]) <= threshold &&
        Math.abs(a.pixels[i + 2] - b.pixels[j + 2]) <= threshold) return true;
    }
  }
  return false;
}

// One flag a pixel: set where the two pictures differ, that is where a pixel of either has no
// pixel of the other within `reach` of its place and `threshold` of its colour. A reach of one
// lets an edge sit a pixel over; a wrong picture, digit or word still differs.
export function differingPixels(a, b, threshold, reach = 0) {
  if (a.width !== b.width || a.height !== b.height) return null;
  const flags = new Uint8Array(a.width * a.height);
  for (let y = 0; y < a.height; ++y) {
    for (let x = 0; x < a.width; ++x) {
      if (!hasCloseMatch(a, b, x, y, threshold, reach) || !hasCloseMatch(b, a, x, y, threshold, reach)) flags[y * a.width + x] = 1;
    }
  }
  return flags;
}

// The share of pixels that differ (differingPixels); all of them for pictures of different sizes.
export function differingShare(flags) {
  return flags ? flags.reduce((sum, flag) => sum + flag, 0) / flags.length : 1;
}

function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

function chunk(type, body) {
  const out = Buffer.alloc(12 + body.length);
  out.writeUInt32BE(body.length, 0);
  out.write(type, 4, 'latin1');
  body.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + body.length)), 8 + body.length);
  return out;
}

// An 8-bit RGBA PNG of `image` ({ width, height, pixels }), every row unfiltered.
export function encodePng(image) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(image.width, 0);
  header.writeUInt32BE(image.height, 4);
  header[8] = 8;
  header[9] = 6;
  const stride = image.width * 4;
  const raw = Buffer.alloc((stride + 1) * image.height);
  for (let y = 0; y < image.height; ++y) image.pixels.copy(raw, y * (stride + 1) + 1, y * stride, (y + 1) * stride);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

// `b` faded to grey, with the pixels that differ (differingPixels' flags) in bright red:
// where to look.
export function differenceImage(b, flags) {
  const pixels = Buffer.alloc(b.pixels.length);
  for (let i = 0; i < b.pixels.length; i += 4) {
    const differs = !flags || flags[i / 4];
    const grey = (b.pixels[i] + b.pixels[i + 1] + b.pixels[i + 2]) / 12 + 160;
    pixels[i] = differs ? 255 : grey;
    pixels[i + 1] = differs ? 0 : grey;
    pixels[i + 2] = differs ? 0 : grey;
    pixels[i + 3] = 255;
  }
  return { width: b.width, height: b.height, pixels };
}
