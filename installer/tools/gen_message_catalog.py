#!/usr/bin/env python3
"""Writes installer/script/MessageCatalogTable.cpp: the installer's texts as code-page bytes.

Run from the repository root:  python3 installer/tools/gen_message_catalog.py
Japanese rows are Shift-JIS (cp932), English ASCII, Korean the Korean code page (cp949).
Every text must fit a row of 128 bytes with its NUL.
"""
import pathlib

# Keys of a block, in table order; each block ends with two empty rows.
KEYS = (list(range(101, 107)) + list(range(303, 319)) + list(range(1001, 1030)) + [1040, 1041]
        + list(range(1031, 1040)) + [1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049])
ROWS_PER_BLOCK = len(KEYS) + 2

JAPANESE = {
    101: "Comment", 102: "Option:", 103: "Install Directory:", 104: "Install Disk:",
    105: "[ TOTAL:%7.1f MB / AVAIL:%7.1f MB ]",
    106: "        [ 使用可能ディスク容量:%7.1f MB ]",
    303: "BOK", 304: "Bキャンセル", 305: "B中止", 306: "メッセージ", 307: "中止",
    308: "B中止(&A)", 309: "B再試行(&R)", 310: "B無視(&I)", 311: "Bはい(&Y)", 312: "Bいいえ(&N)",
    313: "BOK", 314: "Bキャンセル", 315: "B全て(&W)", 316: "BOK(&O)", 317: "B切替",
    318: ">%s の実行に失敗しました。\nERRCODE = %d",
    1001: "今インストールを中断すると、\n再度インストールが必要に成ります。\nインストールを中断しますか？",
    1002: "インストールディスクを%sディスクと交換して、\n[リターンキー] を押して下さい。",
    1003: "インストールディスクをｼｽﾃﾑディスクと交換して、\n[リターンキー] を押して下さい。",
    1004: "%s を %s にコピー中です。",
    1005: "%s ディレクトリを作成しています。",
    1006: "%s を作成中です。",
    1007: "%s ディレクトリを作成できませんでした。\nアクセスが許可されていないか、ディレクトリ名が不正です。",
    1008: "[プログラムマネージャ] にコマンド送出中です。",
    1009: "日付の新しいファイルが既に存在します。\n%s ファイルを上書きしますか？",
    1010: "日付の古いファイルが既に存在します。\n%s ファイルを上書きしますか？",
    1011: "日付の同じファイルが既に存在します。\n%s ファイルを上書きしますか？",
    1012: "%s ファイルが見当たりません。\nディスクを確認して[リターンキー] を押して下さい。",
    1013: "インストールするのに%sバイト必要です。\n(空き容量=%sバイト)\nインストールを開始します。",
    1014: "インストールするのに%sバイト必要です。\n(空き容量=%sバイト)\nインストールできません。",
    1015: "デリートを行うと、およそ%sバイト使用可能に成ります。\n(空き容量=%sバイト)\nデリートを開始します。",
    1016: "%s ファイルの属性を設定しています。",
    1017: "> %s を実行中です。",
    1018: "CONFIG.SYS ファイルを修正しています。",
    1019: "AUTOEXEC.BAT ファイルを修正しています。",
    1020: "WIN.INI ファイルを修正しています。",
    1021: "SYSTEM.INI ファイルを修正しています。",
    1022: "%s ディレクトリを削除しています。",
    1023: "%s ファイルを削除しています。",
    1024: "CONFIG.SYS ファイルを修正しています。",
    1025: "AUTOEXEC.BAT ファイルを修正しています。",
    1026: "WIN.INI ファイルを修正しています。",
    1027: "SYSTEM.INI ファイルを修正しています。",
    1028: "ウインドウズファイルが変更されました。\nウインドウズの再起動が必要です。",
    1029: "システムファイルが変更されました。\nコンピュータの再起動が必要です。",
    1040: "インストールが終了しました。\n再起動は必要ありません。",
    1041: "アンインストールが終了しました。\n再起動は必要ありません。",
    1031: "%s ファイルが検出できませんでした。\n%s ファイルを元にファイルを修正して下さい。",
    1032: "%s ファイルが検出できませんでした。\n添付ﾄﾞｷｭﾒﾝﾄを元にファイルを修正して下さい。",
    1033: "ディレクトリ名が不正又は、%sディレクトリが存在しません。\nインストールディレクトリを確認して下さい。",
    1034: "%s\\%s レジストリキーをｵｰﾌﾟﾝしています。",
    1035: "レジストリキーをｸﾛｰｽﾞしています。",
    1036: "%s\\%s レジストリキーを削除しています。",
    1037: "%s レジストリキー(REZ_DWORD)を設定しています。",
    1038: "%s レジストリキー(REG_SZ)を設定しています。",
    1039: "%s を %s に移動中です。",
    1042: "検索中",
    1043: "セットアップスクリプトが64000バイトを超えたため、%s 行目で切れています。\nその行から後は実行されていません。",
    1044: "セットアップスクリプトに %s セクションがありません。\nインストールは行われませんでした。",
    1045: "セットアップスクリプトに %s セクションがありません。\nアンインストールは行われませんでした。",
    1046: "セットアップスクリプトの %s セクションに実行できるコマンドがありません。\nインストールは行われませんでした。",
    1047: "セットアップスクリプトの %s セクションに実行できるコマンドがありません。\nアンインストールは行われませんでした。",
    1048: "インストールは完了しませんでした。\n%s 個のコマンドが失敗しました。",
    1049: "アンインストールは完了しませんでした。\n%s 個のコマンドが失敗しました。",
}

ENGLISH = {
    101: "Comment", 102: "Option:", 103: "Install Directory:", 104: "Install Disk:",
    105: "[ TOTAL:%7.1f MB / AVAIL:%7.1f MB ]",
    106: "     [ Available Disk Space:%7.1f MB ]",
    303: "BOK", 304: "BCancel", 305: "BBreak", 306: "Message", 307: "Abort",
    308: "B&Abort", 309: "B&Retry", 310: "B&Ignore", 311: "B&Yes", 312: "B&No", 313: "B&OK",
    314: "B&Cancel", 315: "B&Yes All", 316: "B&OK", 317: "BFolder",
    318: ">%s is Failed. \nERRCODE = %d",
    1001: "Aborted installation cannot be resumed.\nWhen you install later, you must start at the beginning. Abort?",
    1002: "Please change disk '%s' disk...\nand Press Enter.",
    1003: "Please change disk 'system' disk...\nand Press Enter.",
    1004: "'%s' to '%s' copying...",
    1005: "Create '%s' Directory.",
    1006: "Create '%s' File.",
    1007: "Create '%s' Directory is Failed.\nAccess is denied or directory name is invalid.",
    1008: "Send Command to ProgramManager...",
    1009: "The file already exists. (New Date)\nDo you want the '%s' file to overwrite?",
    1010: "The file already exists. (Old Date)\nDo you want the '%s' file to overwrite?",
    1011: "The file already exists. (Same Date)\nDo you want the '%s' file to overwrite?",
    1012: "Cannot find '%s' file.\nPlease check disk and Press Enter.",
    1013: "%sB of disk space required.\n(Free Space=%sB)\nInstall?",
    1014: "%sB of disk space required.\n(Free Space=%sB)\nCan't install.",
    1015: "Deleting the Software will free approximately %sB on disk.\n(Free Space=%sB)\nDelete?",
    1016: "'%s' file set attributes.",
    1017: "> %s execute...",
    1018: "'CONFIG.SYS' editing...",
    1019: "'AUTOEXEC.BAT' editing...",
    1020: "'WIN.INI' editing...",
    1021: "'SYSTEM.INI' editing...",
    1022: "Remove '%s' directory.",
    1023: "Remove '%s' file.",
    1024: "'CONFIG.SYS' editing...",
    1025: "'AUTOEXEC.BAT' editing...",
    1026: "'WIN.INI' editing...",
    1027: "'SYSTEM.INI' editing...",
    1028: "Windows files was changed.\nIt is necessary to restart the windows.",
    1029: "System files was changed.\nIt is necessary to restart the computer.",
    1040: "Installation was successful.\nIt is not necessary to restart the computer.",
    1041: "Uninstall completed.",
    1031: "Cannot find '%s' file.\nPlease refer to '%s' document.",
    1032: "Cannot find '%s' file.\nPlease refer to attached document.",
    1033: "Directory name is invalid or '%s' directory not exists.\nPlease check Disk.",
    1034: "%s\\%s registry key open.",
    1035: "registry key close.",
    1036: "%s\\%s registry key delete.",
    1037: "%s registry key(REZ_DWORD) set value.",
    1038: "%s registry key(REG_SZ) set value.",
    1039: "'%s' to '%s' moveing...",
    1042: "Under reference.",
    1043: "The setup script is longer than 64000 bytes and was cut at line %s.\nThat line and the lines after it were not run.",
    1044: "The setup script has no %s section.\nNothing was installed.",
    1045: "The setup script has no %s section.\nNothing was uninstalled.",
    1046: "The %s section of the setup script holds no command.\nNothing was installed.",
    1047: "The %s section of the setup script holds no command.\nNothing was uninstalled.",
    1048: "The installation did not complete.\nCommands that failed: %s.",
    1049: "The uninstallation did not complete.\nCommands that failed: %s.",
}

KOREAN = {
    101: "Comment", 102: "Option:", 103: "Install Directory:", 104: "Install Disk:",
    105: "[ TOTAL:%7.1f MB / AVAIL:%7.1f MB ]",
    106: "     [ 사용 가능한 디스크 공간:%7.1f MB ]",
    303: "B확인", 304: "B취소", 305: "B중지", 306: "message", 307: "abort",
    308: "B중지(&A)", 309: "B재시도(&R)", 310: "B무시(&I)", 311: "B예(&Y)", 312: "B아니오(&N)",
    313: "B확인(&O)", 314: "B취소(&C)", 315: "B모두(&W)", 316: "B확인(&O)", 317: "B변경",
    318: ">%s 의 실행에 실패했습니다.\nERRCODE = %d",
    1001: "중단한 설치는 다시 계속할 수 없습니다.\n나중에 처음부터 설치해야 합니다. 중단하시겠습니까?",
    1002: "'%s' 디스크로 교체한 후\nEnter 키를 누르십시오.",
    1003: "'system' 디스크로 교체한 후\nEnter 키를 누르십시오.",
    1004: "'%s'을(를) '%s'(으)로 복사하는 중...",
    1005: "'%s' 디렉토리를 만듭니다.",
    1006: "'%s' 파일을 만듭니다.",
    1007: "'%s' 디렉토리를 만들지 못했습니다.\n액세스가 거부되었거나 디렉토리 이름이 잘못되었습니다.",
    1008: "프로그램 관리자에 명령을 보내는 중...",
    1009: "파일이 이미 있습니다. (새 날짜)\n'%s' 파일을 덮어쓰시겠습니까?",
    1010: "파일이 이미 있습니다. (이전 날짜)\n'%s' 파일을 덮어쓰시겠습니까?",
    1011: "파일이 이미 있습니다. (같은 날짜)\n'%s' 파일을 덮어쓰시겠습니까?",
    1012: "'%s' 파일을 찾을 수 없습니다.\n디스크를 확인하고 Enter 키를 누르십시오.",
    1013: "설치에는 %s 바이트가 필요합니다.\n(여유 공간=%s 바이트)\n설치를 시작합니다.",
    1014: "설치에는 %s 바이트가 필요합니다.\n(여유 공간=%s 바이트)\n설치할 수 없습니다.",
    1015: "삭제하면 약 %s 바이트의 공간이 생깁니다.\n(여유 공간=%s 바이트)\n삭제하시겠습니까?",
    1016: "%s 파일의 속성을 설정합니다.",
    1017: "> %s 실행 중...",
    1018: "CONFIG.SYS 파일을 수정합니다.",
    1019: "AUTOEXEC.BAT 파일을 수정합니다.",
    1020: "WIN.INI 파일을 수정합니다.",
    1021: "SYSTEM.INI 파일을 수정합니다.",
    1022: "%s 디렉토리를 삭제합니다.",
    1023: "%s 파일을 삭제합니다.",
    1024: "CONFIG.SYS 파일을 수정합니다.",
    1025: "AUTOEXEC.BAT 파일을 수정합니다.",
    1026: "WIN.INI 파일을 수정합니다.",
    1027: "SYSTEM.INI 파일을 수정합니다.",
    1028: "Windows 파일이 변경되었습니다.\nWindows를 다시 시작해야 합니다.",
    1029: "시스템 파일이 변경되었습니다.\n시스템을 다시 시작해야 합니다.",
    1040: "설치가 완료되었습니다.\n시스템을 다시 시작할 필요는 없습니다.",
    1041: "제거가 완료되었습니다.\n시스템을 다시 시작할 필요는 없습니다.",
    1031: "'%s' 파일을 찾을 수 없습니다.\n'%s' 문서를 참조하십시오.",
    1032: "'%s' 파일을 찾을 수 없습니다.\n첨부된 문서를 참조하십시오.",
    1033: "디렉토리 이름이 잘못되었거나 '%s' 디렉토리가 없습니다.\n디스크를 확인하십시오.",
    1034: "%s\\%s 레지스트리 키를 엽니다.",
    1035: "레지스트리 키를 닫습니다.",
    1036: "%s\\%s 레지스트리 키를 삭제합니다.",
    1037: "%s 레지스트리 키(REZ_DWORD)를 설정합니다.",
    1038: "%s 레지스트리 키(REG_SZ)를 설정합니다.",
    1039: "%s를 %s로 이동중입니다.",
    1042: "Under reference.",
    1043: "설치 스크립트가 64000바이트를 넘어 %s번째 줄에서 잘렸습니다.\n그 줄부터는 실행되지 않았습니다.",
    1044: "설치 스크립트에 %s 섹션이 없습니다.\n아무것도 설치되지 않았습니다.",
    1045: "설치 스크립트에 %s 섹션이 없습니다.\n아무것도 제거되지 않았습니다.",
    1046: "설치 스크립트의 %s 섹션에 실행할 명령이 없습니다.\n아무것도 설치되지 않았습니다.",
    1047: "설치 스크립트의 %s 섹션에 실행할 명령이 없습니다.\n아무것도 제거되지 않았습니다.",
    1048: "설치가 완료되지 않았습니다.\n실패한 명령: %s개.",
    1049: "제거가 완료되지 않았습니다.\n실패한 명령: %s개.",
}

BLOCKS = [(0, JAPANESE, "cp932", "Japanese (Shift-JIS)"), (100, ENGLISH, "ascii", "English"),
          (500, KOREAN, "cp949", "Korean (code page 949)")]


def c_bytes(data: bytes) -> str:
    out = []
    prev_hex = False
    for b in data:
        ch = chr(b)
        if 0x20 <= b < 0x7F and ch not in '"\\?':
            # A hex escape swallows following hex digits: close the literal first.
            if prev_hex and ch in "0123456789abcdefABCDEF":
                out.append('" "')
            out.append(ch)
            prev_hex = False
        elif ch == "\n":
            out.append("\\n")
            prev_hex = False
        elif ch in '"\\?':
            out.append("\\" + ch)
            prev_hex = False
        else:
            out.append("\\x%02X" % b)
            prev_hex = True
    return '"' + "".join(out) + '"'


def main():
    rows = []
    for offset, texts, codec, name in BLOCKS:
        rows.append("    // %s" % name)
        for key in KEYS:
            data = texts[key].encode(codec)
            assert len(data) <= 127, (key + offset, len(data))
            comment = texts[key].replace("\n", "\\n")
            rows.append("    {%d, %s},  // %s" % (key + offset, c_bytes(data), comment))
        rows.append("    {0, \"\"},")
        rows.append("    {0, \"\"},")
    root = pathlib.Path(__file__).resolve().parents[2]
    out = root / "installer" / "script" / "MessageCatalogTable.cpp"
    out.write_text(
        "// Generated by installer/tools/gen_message_catalog.py; edit the texts there.\n"
        "// The installer's texts in three blocks of %d rows, as code-page bytes.\n\n" % ROWS_PER_BLOCK +
        "#include \"installer/script/MessageCatalog.h\"\n\n"
        "namespace cairnset {\n\n"
        "const CatalogRow MessageCatalog[kCatalogRows] = {\n" + "\n".join(rows) + "\n};\n\n"
        "}  // namespace cairnset\n", encoding="utf-8")


if __name__ == "__main__":
    import sys
    # It takes no arguments: --help or -h prints what it does; anything else is refused.
    if any(argument in ("--help", "-h") for argument in sys.argv[1:]):
        print(__doc__.strip())
        sys.exit(0)
    if len(sys.argv) > 1:
        print("%s: unexpected argument \"%s\"\nusage: python3 installer/tools/gen_message_catalog.py"
              % (sys.argv[0], sys.argv[1]), file=sys.stderr)
        sys.exit(2)
    main()
