#!/usr/bin/python3
"""A person's first hour with Vemo: the real program, service and windows, by mouse and keyboard from outside."""

import json
import pathlib
import sqlite3
import tempfile
import unittest

import editors
import keyboard
from account_service import CLIENT, EMAIL, NAME, AccountService, OtherClient
from browsers import NotingBrowser
from clipboard import contents
from dictation_server import Answer, DictationServer
from test_sign_in import SIGNED_OUT, stored_token
from vemo_program import Vemo, clear_token, say
from virtual_desktop import wait_until
from windows import Role, Window, main_window, settings_window

SPOKEN = "Ask brelmo to open app state dot swift and mention maria my sign off"
WRITTEN = "Ask Brelmox to open @AppState.swift and @Maria.Silva Kind regards, Ada"
SLACK_TOKEN = "xoxp-of-the-windows-story"
SHORTCUT = ("Control_L", "Shift_L", "F9")
F9, CONTROL, SHIFT = 101, 1 << 18, 1 << 17
OWN_NOTES = ("debugLogTranscriptPurgeDone", "showInDock", "toggleHotkeyLegacyMigrationDone")


def answer(**content):
    return Answer(body=json.dumps(content).encode())


class StoryTest(unittest.TestCase):
    def setUp(self):
        clear_token()
        self.folder = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        # Not below a folder "tmp", whose files count for no project.
        self.project = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory(dir="/dev/shm", prefix="project-")))
        for name in ("AppState.swift", "Package.swift", "main.swift"):
            (self.project / name).touch()
        # Speaks for the recogniser and for Slack.
        self.elsewhere = self.enterContext(DictationServer())
        member = {"id": "U1", "name": "maria", "real_name": "Maria Silva", "profile": {"display_name": "Maria.Silva"}}
        self.elsewhere.other_answers = {
            "/v1/audio/transcriptions": answer(text=SPOKEN),
            "/api/auth.test": answer(ok=True, team="Brelmox"),
            "/api/users.list?limit=500": answer(ok=True, members=[member]),
            "/api/conversations.list?types=public_channel,private_channel&limit=500":
                answer(ok=True, channels=[{"id": "C1", "name": "general"}])}
        self.service = self.enterContext(AccountService(
            self.folder, f"[engine]\nname = openai\n[openai]\naddress = {self.elsewhere.address}\n"))
        self.browser = self.enterContext(NotingBrowser())
        self.vemo = self.enterContext(Vemo(self.service.address, self.prepare))

    def prepare(self, vemo):
        (vemo.configuration / "vemo.conf").write_text(
            f"apiBaseURL={self.service.address}\nslackApiBaseURL={self.elsewhere.address}api/\n"
            f"googleAuthorizationEndpoint={self.service.provider}authorize\n"
            f"googleTokenEndpoint={self.service.provider}token\ngoogleClientId={CLIENT}\n")
        self.browser.install(vemo)

    def choose(self, window, button, choice):
        window.click(button)
        window.click(choice)
        window.await_gone(choice)

    def requests_to(self, path):
        return [request for request in self.elsewhere.other_requests if request.path.split("?")[0] == path]

    # The story

    def test_from_the_first_start_to_signing_out(self):
        self.main = main_window(self.vemo)
        self.sign_in()
        self.choose_a_language()
        self.set_up()
        self.connect_slack()
        self.add_a_word_and_a_snippet()
        self.main.close()

        with editors.Mousepad() as editor:
            self.dictate_into(editor)
            self.main = main_window(self.vemo)
            self.copy_from_the_history()
            self.turn_off_and_on(editor)
            self.assert_settings_hold_what_was_chosen()
            self.sign_out()
            self.assertEqual(editor.text(), WRITTEN)
        self.assert_settings_hold_nothing_of_the_account()
        self.assert_the_database_holds_the_account()

    def sign_in(self):
        self.main.click("Continue with Google")
        self.main.await_item("Cancel")
        redirect = self.service.press(self.browser.page())
        self.vemo.open(redirect)
        self.main.await_item("Start Dictating Now")
        self.account = OtherClient(self.service).with_token(wait_until(stored_token, "a token in the keyring"))

    def choose_a_language(self):
        self.choose(self.main, "Language: English", "   Hindi (हिन्दी)")
        self.main.await_item("Language: Hindi")
        self.vemo.await_setting("dictationLanguage", "hi")

    def set_up(self):
        settings = settings_window(self.main)
        settings.click("System")
        self.choose(settings, "English (Translit)", "   Mixed (Codemix)")
        self.vemo.await_setting("dictateOutputMode", "codemix")

        # As one saves it without the mouse: held until the sheet goes.
        settings.click("Record a shortcut: Start / Stop mic")
        settings.await_item("Record Start / Stop Shortcut")
        keyboard.press(*SHORTCUT)
        try:
            settings.await_gone("Record Start / Stop Shortcut")
        finally:
            keyboard.release(*reversed(SHORTCUT))
        settings.await_item("Custom: Control + Shift + F9")
        self.vemo.await_setting("toggleHotkeyChoice", "custom")

        settings.click("Choose Folder…")
        settings.fill("Choose the root folder of your project for @file tagging", str(self.project))
        settings.click("Select Codebase")
        settings.await_item("3 files indexed in memory for instant @file voice tagging.")
        settings.await_item("Manual")
        settings.close()

    def connect_slack(self):
        self.main.click("Connect…")
        self.main.fill("Slack User or Bot Token (xoxp-... or xoxb-...)", SLACK_TOKEN)
        self.main.click("Connect & Sync")
        self.main.await_item("Sync Again…")
        self.main.await_that(lambda: not self.main.sheet(), "to close the sheet")
        for method in ("auth.test", "users.list", "conversations.list"):
            request, = self.requests_to(f"/api/{method}")
            self.assertEqual(request.headers["Authorization"], f"Bearer {SLACK_TOKEN}")

    def add_a_word_and_a_snippet(self):
        self.main.click("Dictionary")
        self.main.click("Add New")
        self.main.fill("When you say (or common typo)", "  brelmo ")
        self.main.strike("Tab")
        keyboard.type_text("Brelmox")
        self.main.strike("Return")
        self.main.await_item("brelmo, written as Brelmox")
        wait_until(lambda: list(self.account.words()) == ["brelmo"], "the word to arrive at the service")

        self.main.click("Shortcuts")
        self.main.click("Add New")
        self.main.fill("Trigger Phrase (Say this)", "my sign off")
        self.main.fill("Expanded Snippet (Vemo types this)", "Kind regards, Ada")
        self.main.click("Save Shortcut")
        self.main.await_item("my sign off, written as Kind regards, Ada")

    def dictate_into(self, editor):
        def dictate():
            keyboard.strike(*SHORTCUT)
            self.vemo.await_status("recording")
            say(self.vemo.tone)
            keyboard.strike(*SHORTCUT)
        self.dictations = self.vemo.dictate_into(editor, WRITTEN, dictate)
        self.vemo.await_dictated()
        *before, request = self.requests_to("/v1/audio/transcriptions")
        self.assertEqual(len(before), self.dictations - 1)
        self.assertIn(b"hi", request.body.split(b'name="language"')[1].split(b"--")[0])

    def copy_from_the_history(self):
        self.main.click("Home")
        def is_told():
            # The words go by themselves, on a machine that stalls before they were looked for.
            self.main.click("Copy")
            return any(self.main.find("Transcription copied to clipboard") for _ in range(8))
        self.main.await_that(is_told, "to say that it has copied")
        wait_until(lambda: dict(contents()).get("UTF8_STRING") == WRITTEN.encode(),
                   lambda: f"the clipboard to hold the text; it holds {contents()}")

    def turn_off_and_on(self, editor):
        self.choose(self.main, "Vemo menu", "Enable Vemo")
        self.vemo.await_setting("isEnabled", False)
        keyboard.strike(*SHORTCUT)
        self.choose(self.main, "Vemo menu", "Enable Vemo")
        self.vemo.await_setting("isEnabled", True)
        self.vemo.await_status("idle")
        self.assertEqual(editor.text(), WRITTEN)

    def sign_out(self):
        settings = settings_window(self.main)
        settings.click("Account", Role.PAGE_TAB)
        settings.click("Sign out")
        settings.await_item("Not signed in")
        settings.close()
        self.vemo.await_status(SIGNED_OUT)
        Window(self.vemo, "Vemo").await_item("Continue with Google")
        wait_until(lambda: not stored_token(), "the token to be gone from the keyring")

    # What is left of it

    def plain_settings(self):
        """Without what Vemo notes for itself; lists without what differs from run to run."""
        plain = {}
        for name, value in self.vemo.settings().items():
            if name in OWN_NOTES or name.startswith("telemetry"):
                continue
            if isinstance(value, dict):
                value = json.loads(value["data"])
            if isinstance(value, list):
                value = [{key: field for key, field in entry.items() if key not in ("id", "timestamp")}
                         for entry in value]
            plain[name] = value
        return plain

    def await_plain_settings(self, expected):
        wait_until(lambda: self.plain_settings() == expected,
                   lambda: f"the settings to be {expected}; they are {self.plain_settings()}")

    def choices(self):
        """What was set up and isn't the account's."""
        return {"customToggleShortcutData": {"isModifierOnly": False, "keyCode": F9, "modifierFlagsRaw": CONTROL | SHIFT},
                "customWorkspacePath": str(self.project), "dictateOutputMode": "codemix", "dictationLanguage": "hi",
                "isEnabled": True, "toggleHotkeyChoice": "custom"}

    def assert_settings_hold_what_was_chosen(self):
        member = {"displayName": "Maria.Silva", "isBot": False, "name": "maria", "realName": "Maria Silva"}
        self.await_plain_settings(self.choices() | {
            "authDisplayName": NAME, "authEmail": EMAIL,
            "customDictionaryEntries": [{"phrase": "brelmo", "replacement": "Brelmox"}],
            "customShortcutEntries": [{"trigger": "my sign off", "snippet": "Kind regards, Ada"}],
            "recentDictations": [{"text": WRITTEN}],
            "slackCachedChannels": [{"isPrivate": False, "name": "general"}], "slackCachedUsers": [member],
            "slackCachedWorkspace": "Brelmox"})
        self.assertNotIn(SLACK_TOKEN, json.dumps(self.vemo.settings()))

    def assert_settings_hold_nothing_of_the_account(self):
        self.await_plain_settings(self.choices())

    def assert_the_database_holds_the_account(self):
        database = sqlite3.connect(f"file:{self.folder / 'accounts.db'}?mode=ro", uri=True)
        self.addCleanup(database.close)
        self.assertEqual(database.execute("SELECT email, name FROM accounts").fetchall(), [(EMAIL, NAME)])
        self.assertEqual(database.execute("SELECT phrase, replacement FROM dictionary_entries").fetchall(),
                         [("brelmo", "Brelmox")])
        self.assertEqual(database.execute("SELECT count(*) FROM usage_sums").fetchone(), (1,))
        usage = self.account.usage()
        self.assertEqual((usage["totalUtterances"], usage["totalWordsTranscribed"]),
                         (self.dictations, self.dictations * len(SPOKEN.split())))


if __name__ == "__main__":
    unittest.main(verbosity=2)
