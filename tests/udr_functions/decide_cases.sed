/^-At function /d
