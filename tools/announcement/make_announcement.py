#!/usr/bin/env python3
"""Writes the announcement file that the game's notification endpoint answers.

The game asks the endpoint (notifications.endpoint in assets/config/build.json)
for the current message on every load of the main screen, with the query
?package=&platform=&language=&lastDialogId=&version=&lang=, and reads the answer
as a flat JSON array of six strings written without white space:

    ["<id>","<type>","<package>","<text>","<picture id>","-"]

Any static web host can serve the file this tool writes: the query is ignored
and every player gets the same message. Change the id for a new message (a new
id shows again to players who chose "later" or "no thanks" on the old one).

Types:
  1  critical update: the text and a download button (opens the package's store page)
  2  update: the text, OK and close
  3  advertisement: picture, text, download, later and no thanks
  4  internal message: the text and OK
  5  message: the text, OK and close
  6  advertisement with the fixed, translated text: TEXT is the app's name
  7  link: TEXT is "Title: https://address"; OK opens the address (http or https only)

Pictures (types 3, 6, 7) are fetched from notifications.imageHost followed by
"uc?export=view&id=" and the picture id. On a static host, point imageHost at
one picture file and end it with "?" (e.g. "https://example.org/news.png?"):
the rest of the address becomes a query the host ignores.

Examples:
  tools/announcement/make_announcement.py --id 12 --type 5 --text "Ten new themes!" -o messages.json
  tools/announcement/make_announcement.py --id 13 --type 7 --picture news \\
      --text "Our blog: https://example.org/blog" -o messages.json
  tools/announcement/make_announcement.py --none -o messages.json   # withdraw the message

An empty answer changes nothing (players keep the last message), so withdraw a
message with --none rather than by emptying the file.

The game in a web page reads the answer (and the pictures) through the
browser, which hands it over only when the host allows the page's origin with
the header "Access-Control-Allow-Origin: <origin of the page>". --cors ORIGIN
prints that as a host's configuration (--host: nginx's add_header line, or
"headers" for the entry of the _headers file of Netlify and Cloudflare Pages):
  tools/announcement/make_announcement.py --cors https://play.example.org
  tools/announcement/make_announcement.py --cors https://play.example.org --host headers
"""

import argparse
import re
import sys

PICTURE_TYPES = {3, 6, 7}
# The most characters the dialog shows whole (at its smallest text, in words
# as long as German ones); a longer text is cut with "…" on the card.
SHOWN_WHOLE = 560
SHOWN_WHOLE_WITH_PICTURE = 280


def check_field(name, value):
    # The game splits the answer at "," between quotes, does no JSON
    # unescaping and stores the fields joined with ";".
    for bad, why in (('"', "a double quote"), ("\\", "a backslash"), (";", "a semicolon")):
        if bad in value:
            raise ValueError(f"{name} must not hold {why}: {value!r}")
    if any(ord(c) < 0x20 for c in value):
        raise ValueError(f"{name} must not hold line breaks or control characters")
    if value != value.strip():
        raise ValueError(f"{name} must not start or end with white space")


def announcement(msg_id, msg_type, package, text, picture):
    if msg_type not in range(0, 8):
        raise ValueError("the type is a number from 1 to 7")
    if not msg_id:
        raise ValueError("the id must not be empty")
    if not text:
        raise ValueError("the text must not be empty")
    if msg_type == 7:
        title, sep, link = text.partition(": ")
        if not sep or not title or not link:
            raise ValueError('a link message is "Title: https://address"')
        if not (link.startswith("https://") or link.startswith("http://")):
            raise ValueError("the game opens only http and https links")
        if "#" in title:
            raise ValueError('the title of a link message must not hold "#"')
    if msg_type in PICTURE_TYPES and not picture:
        raise ValueError(f"type {msg_type} shows a picture: give --picture")
    fields = [msg_id, str(msg_type), package, text, picture or "-", "-"]
    for name, value in zip(("id", "type", "package", "text", "picture", "placeholder"), fields):
        check_field(name, value)
    return "[" + ",".join('"' + f + '"' for f in fields) + "]"


# An origin is a scheme, a host and maybe a port, nothing more: a header
# line is written from it.
ORIGIN = re.compile(r"^(\*|https?://[A-Za-z0-9.-]+(:[0-9]{1,5})?)$")


def cors_line(origin, host, path):
    if not ORIGIN.match(origin):
        raise ValueError(f"--cors needs the page's origin, such as https://play.example.org, not {origin!r}")
    if host == "nginx":
        return f'add_header Access-Control-Allow-Origin "{origin}" always;'
    # The _headers file wants the path, then its headers indented below it.
    return f"/{path}\n  Access-Control-Allow-Origin: {origin}"


def main(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--id", help="message id; a new id is a new message")
    p.add_argument("--type", type=int, help="message type, 1 to 7 (see above)")
    p.add_argument("--package", default="com.vorla.trivia",
                   help="package the message is about (the advertised or updated app)")
    p.add_argument("--text", help="message text (type 6: the app's name; type 7: 'Title: https://...')")
    p.add_argument("--picture", default="", help="picture id on the image host (types 3, 6, 7)")
    p.add_argument("--none", action="store_true", help="write an answer that carries no message")
    p.add_argument("-o", "--output", help="file to write (served by the endpoint)")
    p.add_argument("--cors", metavar="ORIGIN", help="print the host configuration that lets a web page of that origin read it")
    p.add_argument("--host", choices=("nginx", "headers"), default="nginx", help="the host --cors writes for")
    a = p.parse_args(argv)
    if a.cors is not None:
        try:
            print(cors_line(a.cors, a.host, a.output.rsplit("/", 1)[-1] if a.output else "messages.json"))
        except ValueError as e:
            print(f"make_announcement: {e}", file=sys.stderr)
            return 1
        if a.id is None and not a.none:
            return 0
    if a.output is None:
        p.error("-o is needed")
    try:
        if a.none:
            # A record of type 0 replaces the kept one and is never shown.
            body = announcement("0", 0, "-", "-", "")
        else:
            if a.id is None or a.type is None or a.text is None:
                p.error("--id, --type and --text are needed (or --none)")
            body = announcement(a.id.strip(), a.type, a.package, a.text, a.picture)
    except ValueError as e:
        print(f"make_announcement: {e}", file=sys.stderr)
        return 1
    if not a.none:
        shown = a.text.partition(": ")[2] if a.type == 7 else a.text
        limit = SHOWN_WHOLE_WITH_PICTURE if a.type in PICTURE_TYPES else SHOWN_WHOLE
        if a.type != 6 and len(shown) > limit:
            print(f"make_announcement: warning: the text has {len(shown)} characters; the dialog shows about "
                  f"{limit} whole and cuts the rest with an ellipsis", file=sys.stderr)
    with open(a.output, "w", encoding="utf-8", newline="") as f:
        f.write(body)  # no line break: the game reads the last two characters as quote and bracket
    print(f"wrote {a.output}: {body}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
