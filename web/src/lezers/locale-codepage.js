// The Windows (ANSI) code page of a Windows locale id, for 8-bit text that
// names no code page of its own. Locales of Western languages write
// Windows-1252 and are not listed.
const BY_LANGUAGE = {
  0x01: 1256, 0x02: 1251, 0x04: 936, 0x05: 1250, 0x08: 1253, 0x0d: 1255, 0x0e: 1250, 0x11: 932,
  0x12: 949, 0x15: 1250, 0x18: 1250, 0x19: 1251, 0x1a: 1250, 0x1b: 1250, 0x1c: 1250, 0x1e: 874,
  0x1f: 1254, 0x20: 1256, 0x22: 1251, 0x23: 1251, 0x24: 1250, 0x25: 1257, 0x26: 1257, 0x27: 1257,
  0x29: 1256, 0x2a: 1258, 0x2c: 1254, 0x2f: 1251, 0x3f: 1251, 0x40: 1251, 0x43: 1254, 0x44: 1251,
  0x50: 1251,
};
// Locales that write another code page than their language's first one:
// Traditional Chinese, and the Cyrillic forms of Serbian, Bosnian, Azerbaijani and Uzbek.
const BY_LOCALE = {
  0x0404: 950, 0x0c04: 950, 0x1404: 950,
  0x0c1a: 1251, 0x1c1a: 1251, 0x201a: 1251, 0x281a: 1251, 0x301a: 1251, 0x082c: 1251, 0x0843: 1251,
};
const LANGUAGE = 0x3ff;

// 0 when the locale is absent or writes Windows-1252.
export function localeCodepage(lcid) {
  const locale = lcid & 0xffff;
  return BY_LOCALE[locale] ?? BY_LANGUAGE[locale & LANGUAGE] ?? 0;
}
