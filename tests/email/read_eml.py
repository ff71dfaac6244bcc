"""Reads an .eml written by tavelin-slice --eml back with Python's email library.

Checks that it parses without defects, is an unsent draft whose subject is the page's
title, holds a text and an HTML alternative, and that every cid: of the HTML has its
image part (or, with --hosted, that it carries no image and refers to absolute addresses).
Writes the HTML into OUT with each cid: replaced by its part, saved as a file beside it.
    read_eml.py MESSAGE OUT [--hosted]
"""
import email
import email.policy
import os
import re
import sys


def main():
    path, out = sys.argv[1], sys.argv[2]
    hosted = "--hosted" in sys.argv[3:]
    with open(path, "rb") as f:
        message = email.message_from_bytes(f.read(), policy=email.policy.default)
    problems = []
    parts = list(message.walk())
    for part in parts:
        if part.defects:
            problems.append(f"{part.get_content_type()}: {part.defects}")
    if message["X-Unsent"] != "1":
        problems.append("no X-Unsent: 1")
    if message["Subject"] != "Lato w górach":
        problems.append(f"subject {message['Subject']!r}")
    if message.get_content_type() != "multipart/alternative":
        problems.append(f"the message is {message.get_content_type()}")
    html_part = next((p for p in parts if p.get_content_type() == "text/html"), None)
    text_part = next((p for p in parts if p.get_content_type() == "text/plain"), None)
    if html_part is None or text_part is None:
        problems.append("no text/html or no text/plain part")
        print("; ".join(problems))
        return 1
    text = text_part.get_content()
    if "Góry <https://example.com/a>" not in text or "<https://example.com/b>" not in text:
        problems.append(f"the text part lacks the alternative texts and links: {text!r}")
    html = html_part.get_content()
    images = {p["Content-ID"].strip("<>"): p for p in parts
              if p.get_content_maintype() == "image"}
    cids = re.findall(r'src="cid:([^"]+)"', html)
    if hosted:
        if images or cids:
            problems.append("a message with an image address carries images")
        if not re.findall(r'src="https://cdn\.example\.com/m/', html):
            problems.append("the HTML does not refer to the hosted images")
    else:
        if not cids:
            problems.append("the HTML refers to no cid:")
        missing = sorted(set(cids) - set(images))
        if missing:
            problems.append(f"cid: without a part: {missing}")
        if html_part.get_content_type() == "text/html" and \
                [p.get_content_type() for p in parts][2] != "multipart/related":
            problems.append("the HTML is not in a multipart/related part")
    if problems:
        print("; ".join(problems))
        return 1
    os.makedirs(out, exist_ok=True)
    for cid, part in images.items():
        name = part.get_filename()
        with open(os.path.join(out, name), "wb") as f:
            f.write(part.get_content())
        html = html.replace(f'src="cid:{cid}"', f'src="{name}"')
    with open(os.path.join(out, "index.htm"), "w", encoding="utf-8") as f:
        f.write(html)
    print(f"read back without defects, {len(images)} image parts for {len(set(cids))} cid: addresses")
    return 0


if __name__ == "__main__":
    sys.exit(main())
