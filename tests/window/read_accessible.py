#!/usr/bin/python3
"""Reads the game as a screen reader does, through the accessibility bus.

  read_accessible.py counters APP   every label with a description: "description=name"
  read_accessible.py alert APP      the open message: its title, then its texts
"""
import sys
import time

import pyatspi


def application(name):
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.1)
    sys.exit(f"no application {name} on the accessibility bus")


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def counters(app):
    for node in walk(app):
        if node.getRole() == pyatspi.ROLE_LABEL and node.description:
            print(f"{node.description}={node.name}")


def alert(app):
    for _ in range(100):
        for node in walk(app):
            if node.getRole() == pyatspi.ROLE_ALERT:
                print(node.name)
                for inner in walk(node):
                    if inner.getRole() == pyatspi.ROLE_LABEL and inner.name:
                        print(inner.name)
                return
        time.sleep(0.1)
    sys.exit("no message is open")


{"counters": counters, "alert": alert}[sys.argv[1]](application(sys.argv[2]))
