// The translation unit that builds a shared precompiled header (see vyr_pch_donor).
