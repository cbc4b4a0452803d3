# Merge sort (top-down) with a scratch list, as the built-in "Merge Sort"
# merges into a shadow array and copies back.
#
# Items copied into a Python list are scratch space: copying them costs
# nothing, but every comparison between them is still counted and sounded.

NAME = "Merge Sort (Python)"
DESCRIPTION = "Top-down merge sort: merges two sorted halves into a scratch list, then writes it back."


def merge(a, lo, mid, hi):
    # mark the ends of the range being merged
    a.mark(lo, "range_end")
    a.mark(hi - 1, "range_end")
    scratch = []
    i, j = lo, mid
    while i < mid and j < hi:
        left = a[i]   # one counted read each
        right = a[j]
        if left <= right:   # one counted comparison; <= keeps equal items in order
            scratch.append(left)
            i += 1
        else:
            scratch.append(right)
            j += 1
    while i < mid:
        scratch.append(a[i])
        i += 1
    while j < hi:
        scratch.append(a[j])
        j += 1
    # writing back: each assignment is one counted access
    for k, item in enumerate(scratch):
        a[lo + k] = item
    a.unmark(lo)
    a.unmark(hi - 1)


def merge_sort(a, lo, hi):
    if hi - lo < 2:
        return
    mid = (lo + hi) // 2
    merge_sort(a, lo, mid)
    merge_sort(a, mid, hi)
    merge(a, lo, mid, hi)


def sort(a):
    merge_sort(a, 0, len(a))
