# The tools' --help opens with "usage: TOOL ...", which help2man leaves in the
# description; make it the page's SYNOPSIS.
/^\.SH DESCRIPTION$/{
N
s/^\.SH DESCRIPTION\nusage: \(.*\)$/.SH SYNOPSIS\n\1\n.SH DESCRIPTION/
}
