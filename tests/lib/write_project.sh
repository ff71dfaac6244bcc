# write_project FILE PICTURE "X..." "Y..." "P-keys" "W-keys" ["Options-keys"]: a project file
# as Tavelin writes it (CRLF lines), its page format PNG unless the options say otherwise.
write_project() {
    local file=$1 picture=$2 xs=($3) ys=($4) codes=$5 options=$6 settings=${7:-} i k
    {
        printf '[File]\r\nFilename=%s\r\n\r\n[PPX]\r\nCount=%d\r\n' "$picture" ${#xs[@]}
        for i in "${!xs[@]}"; do printf 'X%d=%d\r\n' $((i + 1)) "${xs[$i]}"; done
        printf '\r\n[PPY]\r\nCount=%d\r\n' ${#ys[@]}
        for i in "${!ys[@]}"; do printf 'Y%d=%d\r\n' $((i + 1)) "${ys[$i]}"; done
        printf '\r\n[PPZ]\r\n'
        for k in $codes; do printf '%s\r\n' "$k"; done
        printf '\r\n[PPW]\r\n'
        for k in $options; do printf '%s\r\n' "$k"; done
        printf '\r\n[Options]\r\nFormat=1\r\n'
        for k in $settings; do printf '%s\r\n' "$k"; done
    } >"$file"
}
