# The Linux program needs nothing beyond its code: its icon and desktop entry are installed beside it
# (packaging/).
