#!/usr/bin/env python3
"""Sorts the art baked for each device pixel ratio into what the page downloads.

split-baked-art.py ART_DIR LEFT_OUT_FOLDER BAKED_DIR RATIO...

BAKED_DIR/RATIO holds what the bake at that ratio kept (raster cache entries). Where a
ratio has one picture at several sizes of the same shape (a button that grows as it is
pressed, an icon on two screens), only the biggest is kept: the page draws the smaller ones by
shrinking it (frontend/sdl/web/svg_rasteriser.cpp). An entry the
same in every ratio's folder (the art no screen drew, baked at its own size; the art's
shapes; the rasteriser's name) moves to BAKED_DIR/common, which every page downloads; what is
left in BAKED_DIR/RATIO is that ratio's own, downloaded only by a page drawn at it. Entries of
the SVGs under ART_DIR/LEFT_OUT_FOLDER (a scene the page cannot open) are dropped.
"""
import filecmp
import os
import shutil
import sys

MAGIC = b"BERRIMAX-RASTER-1"


def content_hash(data):
    """The game's content hash of a file (frontend/sdl/raster_cache.cpp): 64-bit FNV-1a."""
    value = 0xCBF29CE484222325
    for byte in data:
        value = ((value ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return value


def hashes_under(folder):
    found = set()
    for root, _, files in os.walk(folder):
        for name in files:
            if name.endswith(".svg"):
                with open(os.path.join(root, name), "rb") as svg:
                    found.add(content_hash(svg.read()))
    return found


def entry_hash(path):
    """The SVG an entry is for, from its header; None for a file that is not an entry."""
    with open(path, "rb") as entry:
        head = entry.read(len(MAGIC) + 1 + 8)
    if len(head) < len(MAGIC) + 9 or not head.startswith(MAGIC):
        return None
    return int.from_bytes(head[len(MAGIC) + 1:], "little")


def raster_size(path):
    """(content hash, grey, width, height) of a raster entry; None for another file."""
    with open(path, "rb") as entry:
        head = entry.read(4096)
    at = len(MAGIC)
    if not head.startswith(MAGIC) or len(head) < at + 13 or head[at:at + 1] != b"R":
        return None
    version_length = int.from_bytes(head[at + 9:at + 13], "little")
    at += 13 + version_length
    if len(head) < at + 9:
        return None
    width = int.from_bytes(head[at:at + 4], "little", signed=True)
    height = int.from_bytes(head[at + 4:at + 8], "little", signed=True)
    return int.from_bytes(head[len(MAGIC) + 1:len(MAGIC) + 9], "little"), head[at + 8], width, height


def keep_biggest_of_each_shape(folder):
    sizes = {}
    for name in os.listdir(folder):
        size = raster_size(os.path.join(folder, name))
        if size:
            sizes.setdefault(size[:2], []).append((size[2] * size[3], size[2], size[3], name))
    for rasters in sizes.values():
        rasters.sort(reverse=True)
        _, big_width, big_height, _ = rasters[0]
        for _, width, height, name in rasters[1:]:
            if abs(width * big_height / big_width - height) <= 1:
                os.remove(os.path.join(folder, name))


def main():
    art_dir, left_out_folder, baked, ratios = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    left_out = hashes_under(os.path.join(art_dir, left_out_folder))
    folders = [os.path.join(baked, ratio) for ratio in ratios]
    for folder in folders:
        for name in os.listdir(folder):
            if entry_hash(os.path.join(folder, name)) in left_out:
                os.remove(os.path.join(folder, name))
        keep_biggest_of_each_shape(folder)
    common = os.path.join(baked, "common")
    os.makedirs(common, exist_ok=True)
    first, others = folders[0], folders[1:]
    for name in sorted(os.listdir(first)):
        copies = [os.path.join(folder, name) for folder in others]
        if all(os.path.isfile(copy) and filecmp.cmp(os.path.join(first, name), copy, shallow=False) for copy in copies):
            shutil.move(os.path.join(first, name), os.path.join(common, name))
            for copy in copies:
                os.remove(copy)


if __name__ == "__main__":
    main()
