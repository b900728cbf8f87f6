# SPDX-License-Identifier: LicenseRef-HXAux
"""Other pages in the same browser, other machines, and malformed requests do not reach the unit."""
from __future__ import annotations

import pathlib
from collections.abc import Callable

import pytest

from panel import Panel, hx_sim, programs

COMMAND = b'{"command":["set","light = 1"]}'
JSON = {"Content-Type": "application/json"}


def post(panel: Panel, headers: dict[str, str], body: bytes = COMMAND) -> int:
    return panel.request("POST", "/api/units/bench/command", body, headers).status


def assert_untouched() -> None:
    assert hx_sim("get", "light").strip() == "250"


class TestOrigin:
    def test_of_the_page_itself_may_change_the_unit(self, panel: Panel) -> None:
        for host in (panel.host, f"localhost:{panel.port}"):
            own = {"Host": host, "Origin": f"http://{host}", "Sec-Fetch-Site": "same-origin"}
            assert post(panel, {**JSON, **own}) == 200

    @pytest.mark.parametrize(
        "origin",
        ["http://evil.example", "null", "", "https://{host}", "http://{host}.evil.example", "http://127.0.0.1",
         "http://localhost:{port}", "http://127.0.0.1:1", "http://{host}/", "file://"],
    )  # fmt: skip
    def test_of_another_page_is_refused(self, panel: Panel, origin: str) -> None:
        given = origin.format(host=panel.host, port=panel.port)
        assert post(panel, {**JSON, "Origin": given}) == 403
        assert_untouched()

    @pytest.mark.parametrize("site", ["cross-site", "same-site", "none", "other"])
    def test_is_not_needed_to_notice_another_site(self, panel: Panel, site: str) -> None:
        own = {"Origin": f"http://{panel.host}"}
        assert post(panel, {**JSON, "Sec-Fetch-Site": site}) == 403
        assert post(panel, {**JSON, **own, "Sec-Fetch-Site": site}) == 403
        assert_untouched()

    def test_must_come_with_a_browsers_request(self, panel: Panel) -> None:
        assert post(panel, {**JSON, "Sec-Fetch-Site": "same-origin"}) == 403
        assert_untouched()

    @pytest.mark.parametrize("path", ["/api/panel", "/api/events?unit=bench", "/api/profiles"])
    def test_of_another_page_reads_nothing(self, panel: Panel, path: str) -> None:
        assert panel.get(path, Origin="http://evil.example").status == 403
        assert panel.get(path, Sec_Fetch_Site="cross-site").status == 403
        assert panel.get(path, Sec_Fetch_Site="same-site").status == 403

    def test_no_answer_allows_another_page_to_read_it(self, panel: Panel) -> None:
        for path in ("/", "/api/panel"):
            headers = panel.get(path, Origin=f"http://{panel.host}").headers
            assert not [name for name in headers if name.startswith("access-control")]

    def test_a_link_on_another_page_leads_to_the_page(self, panel: Panel) -> None:
        assert panel.get("/", Sec_Fetch_Site="cross-site", Sec_Fetch_Mode="navigate").status == 200


class TestForm:
    @pytest.mark.parametrize(
        "kind",
        ["text/plain", "application/x-www-form-urlencoded", "multipart/form-data; boundary=x", "", "application/jsonx",
         "text/plain; application/json"],
    )  # fmt: skip
    def test_cannot_be_a_command(self, panel: Panel, kind: str) -> None:
        assert post(panel, {"Content-Type": kind}) == 415
        assert_untouched()

    def test_without_a_type_cannot_be_a_command(self, panel: Panel) -> None:
        assert post(panel, {}) == 415
        assert_untouched()

    def test_with_a_character_set_can(self, panel: Panel) -> None:
        assert post(panel, {"Content-Type": "Application/JSON; charset=utf-8"}) == 200


class TestHost:
    @pytest.mark.parametrize(
        "host", ["evil.example", "evil.example:{port}", "127.0.0.1", "127.0.0.1:1", "127.0.0.2:{port}", "[::1]:{port}",
                 "localhost", "localhost.evil.example:{port}", "127.0.0.1:{port}.evil.example", "0.0.0.0:{port}"]
    )  # fmt: skip
    @pytest.mark.parametrize("path", ["/", "/api/panel", "/api/events?unit=bench", "/nothing"])
    def test_of_another_name_that_resolves_to_this_address_is_refused(self, panel: Panel, host: str, path: str) -> None:
        assert panel.get(path, Host=host.format(port=panel.port)).status == 403

    def test_of_another_name_changes_nothing(self, panel: Panel) -> None:
        host = f"evil.example:{panel.port}"
        assert post(panel, {**JSON, "Host": host, "Origin": f"http://{host}"}) == 403
        assert_untouched()

    def test_is_needed_once(self, panel: Panel) -> None:
        own = f"Host: {panel.host}\r\n".encode()
        assert b" 400 " in panel.raw(b"GET / HTTP/1.1\r\nConnection: close\r\n\r\n").split(b"\r\n")[0]
        assert b" 400 " in panel.raw(b"GET / HTTP/1.0\r\n\r\n").split(b"\r\n")[0]
        assert (
            b" 400 "
            in panel.raw(b"GET / HTTP/1.1\r\n" + own + b"Host: evil\r\nConnection: close\r\n\r\n").split(b"\r\n")[0]
        )
        assert b" 200 " in panel.raw(b"GET / HTTP/1.0\r\n" + own + b"\r\n").split(b"\r\n")[0]


class TestToken:
    RIGHT = {"Authorization": "Bearer correct-horse-battery"}

    @pytest.fixture
    def panel(self, unit: str, serve: Callable[..., Panel], token: pathlib.Path) -> Panel:
        return serve("--token-file", str(token))

    @pytest.mark.parametrize(
        "given",
        [None, "", "Bearer", "Bearer ", "Bearer correct-horse-batter", "Bearer correct-horse-battery2",
         "Bearer correct-horse-batteryx correct-horse-battery", "Basic correct-horse-battery",
         "correct-horse-battery", "Bearer correct-horse-batterY", "Bearer  correct-horse-battery",
         "Bearer correct-horse-batterycorrect-horse-battery"],
    )  # fmt: skip
    def test_is_needed_for_everything_but_the_page(self, panel: Panel, given: str | None) -> None:
        headers = {} if given is None else {"Authorization": given}
        for path in ("/api/events?unit=bench", "/api/profiles"):
            refused = panel.request("GET", path, headers=headers)
            assert refused.status == 401
            assert refused.headers["www-authenticate"] == "Bearer"
        assert post(panel, {**JSON, **headers}) == 401
        assert panel.post("/api/units/bench/hxaux", {"words": ["inputs"]}, headers).status == 401
        assert_untouched()

    def test_is_asked_for_by_the_page(self, panel: Panel) -> None:
        assert panel.get("/").status == 200
        assert panel.get("/api/panel").json["token"] is True

    def test_that_is_right_is_enough(self, panel: Panel) -> None:
        assert post(panel, {**JSON, **self.RIGHT}) == 200
        assert panel.stream("bench", **self.RIGHT).until("snapshot")["unit"] == "bench"

    def test_does_not_replace_the_origin(self, panel: Panel) -> None:
        assert post(panel, {**JSON, **self.RIGHT, "Origin": "http://evil.example"}) == 403

    def test_does_not_count_in_the_address(self, panel: Panel) -> None:
        assert panel.get("/api/events?unit=bench&token=correct-horse-battery").status == 401

    def test_given_twice_is_refused(self, panel: Panel) -> None:
        head = f"GET /api/profiles HTTP/1.1\r\nHost: {panel.host}\r\nConnection: close\r\n".encode()
        line = b"Authorization: Bearer correct-horse-battery\r\n"
        assert b" 200 " in panel.raw(head + line + b"\r\n").split(b"\r\n")[0]
        assert b" 401 " in panel.raw(head + line + b"Authorization: Bearer x\r\n\r\n").split(b"\r\n")[0]

    def test_is_needed_where_other_machines_reach_the_address(self, token: pathlib.Path) -> None:
        refused = programs(["--listen", "0.0.0.0:0"])
        assert (refused.returncode, refused.stdout) == (2, "")
        assert "the panel needs a token" in refused.stderr

    @pytest.mark.parametrize(
        "text, mode, problem",
        [
            ("correct-horse-battery\n", 0o644, "other users may read"),
            ("correct-horse-battery\n", 0o620, "other users may read"),
            ("too-short\n", 0o600, "16 to 512"),
            ("has a blank and is long enough\n", 0o600, "without blanks"),
            ("", 0o600, "16 to 512"),
            ("\n\ncorrect-horse-battery\n", 0o600, "16 to 512"),
            ("x" * 600, 0o600, "16 to 512"),
        ],
    )
    def test_that_is_weak_or_public_is_refused(self, token: pathlib.Path, text: str, mode: int, problem: str) -> None:
        token.write_text(text, encoding="ascii")
        token.chmod(mode)
        refused = programs(["--listen", "127.0.0.1:0", "--token-file", str(token)])
        assert (refused.returncode, refused.stdout) == (3, "")
        assert problem in refused.stderr
        assert "correct-horse" not in refused.stderr

    def test_is_not_read_from_a_folder_or_from_nothing(self, tmp_path: pathlib.Path) -> None:
        for file in (tmp_path, tmp_path / "missing", pathlib.Path("/dev/null")):
            assert programs(["--listen", "127.0.0.1:0", "--token-file", str(file)]).returncode == 3


class TestBody:
    def send(self, panel: Panel, body: bytes) -> tuple[int, str]:
        answer = panel.request("POST", "/api/units/bench/command", body, JSON)
        return answer.status, answer.error

    @pytest.mark.parametrize(
        "body",
        [b"", b"{", b"[]", b"null", b"1", b'"set"', b"{}", b'{"command":[]}', b'{"command":"set"}', b'{"command":[1]}',
         b'{"command":[["set"]]}', b'{"command":{"0":"set"}}', b'{"command":["get",null]}', b'{"words":["get"]}',
         b'{"command":["get","light"]} x', b"\xff\xfe", b'{"command":["get","\xff"]}', b"\x00" * 100,
         b"[" * 60000, b'{"a":' * 10000, b'{"command":' + b"[" * 50000 + b"]" * 5000, b'{"command":["get","light"]'],
        ids=lambda body: repr(body[:24]),
    )  # fmt: skip
    def test_that_is_malformed_is_refused(self, panel: Panel, body: bytes) -> None:
        assert self.send(panel, body)[0] == 400
        assert panel.command("bench", "get", "light").json["text"] == "250\n"

    def test_of_64_kib_is_the_longest(self, panel: Panel) -> None:
        body = b'{"command":["get","' + b"x" * 50000 + b'"]}'
        answer = panel.request("POST", "/api/units/bench/command", body, JSON)
        assert (answer.status, answer.json["ok"]) == (200, False)
        assert panel.request("POST", "/api/units/bench/command", b" " * 65537, JSON).status == 413

    def test_that_becomes_too_long_for_the_unit_does_not_reach_it(self, panel: Panel) -> None:
        stream = panel.stream("bench")
        stream.until("snapshot")
        body = ('{"command":["get","' + "\u00e4" * 30000 + '"]}').encode()
        assert self.send(panel, body) == (413, "the command is too long")
        assert panel.command("bench", "set", "light = 3").json["ok"]
        assert stream.change_of("light")["new"] == "3"

    def test_of_unannounced_length_is_limited_as_well(self, panel: Panel) -> None:
        head = f"POST /api/units/bench/command HTTP/1.1\r\nHost: {panel.host}\r\nContent-Type: application/json\r\n"
        chunk = b"4000\r\n" + b" " * 0x4000 + b"\r\n"
        with panel.socket() as client:
            try:
                client.sendall(head.encode() + b"Transfer-Encoding: chunked\r\n\r\n" + chunk * 64)
                answer = client.recv(65536)
            except ConnectionError:
                answer = b""
        assert b" 200 " not in answer
        assert panel.command("bench", "get", "light").json["text"] == "250\n"

    @pytest.mark.parametrize("length", ["-1", "65537", "99999999999999999999", "0x10", "1e3", "5, 6", "+5"])
    def test_of_a_false_length_is_refused(self, panel: Panel, length: str) -> None:
        head = f"POST /api/units/bench/command HTTP/1.1\r\nHost: {panel.host}\r\nContent-Type: application/json\r\nConnection: close\r\n"
        answer = panel.raw(f"{head}Content-Length: {length}\r\n\r\n".encode() + COMMAND)
        assert b" 200 " not in answer.split(b"\r\n")[0]
        assert_untouched()

    def test_words_with_a_zero_byte_do_not_reach_a_program(self, panel: Panel) -> None:
        assert panel.hxaux("bench", "voltage", "0\0 --watch").status == 403
        assert panel.hxaux("bench", *["voltage"] * 50).status == 403
        assert panel.hxaux("bench", "settings", "get", "x" * 5000).status == 403


class TestHead:
    @pytest.mark.parametrize(
        "head",
        [b"GET\r\n\r\n", b"GET / HTTP/9.9\r\n\r\n",
         b"GET / HTTP/1.1\r\n: x\r\n\r\n", b"GET / HTTP/1.1\r\nHost 127\r\n\r\n",
         b"PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n", b"GET " + b"/" * 100000 + b" HTTP/1.1\r\n\r\n", b"A" * 200000,
         b"GET / HTTP/1.1\r\n" + b"X: y\r\n" * 50000, b"GET / HTTP/1.1\r\nX: " + b"y" * 300000],
        ids=lambda head: repr(head[:24]),
    )  # fmt: skip
    def test_that_is_malformed_or_too_long_is_refused_and_costs_nobody_else(self, panel: Panel, head: bytes) -> None:
        try:
            answer = panel.raw(head)
        except ConnectionError:
            answer = b""
        assert b" 200 " not in answer.split(b"\r\n")[0]
        assert panel.get("/").status == 200

    @pytest.mark.parametrize(
        "path",
        ["/api/units/../command", "/api/units/%2e%2e%2fx/command", "/api/units//command", "/api/units/a%00b/command",
         "/api/units/-bench/command", "/api/units/bench%0d%0aX-Evil:%201/command", "/api/units/" + "a" * 9000 + "/command"],
        ids=lambda path: path[:40],
    )  # fmt: skip
    def test_names_of_units_are_no_paths(self, panel: Panel, path: str) -> None:
        answer = panel.request("POST", path, b'{"command":["get","light"]}', JSON)
        assert answer.status == 404
        assert "x-evil" not in answer.headers

    @pytest.mark.parametrize("name", ["../bench", "bench/../bench", "/etc", ".", "%2e%2e", "bench%00", "a" * 5000])
    def test_streams_of_other_files_do_not_exist(self, panel: Panel, name: str) -> None:
        assert panel.get(f"/api/events?unit={name}").status == 404
