# Insertion sort, the way it is first taught: take the next item and swap it
# to the left until the item before it is not greater.
#
# Run it:  quorvex count -a examples/algorithms/insertion.py -n 100
#          quorvex render -a examples/algorithms/insertion.py -n 60 insertion.mp4
# or open it in the window with File > Open Algorithm...

NAME = "Insertion Sort (Python)"
DESCRIPTION = "Swaps each new item to the left until the item before it is not greater."


def sort(a):
    # len(a) is free: it touches no item
    for i in range(1, len(a)):
        j = i
        # a[j - 1] and a[j] are two counted accesses (a[j] is free when it is
        # the index read last); ">" between two items is one counted comparison
        while j > 0 and a[j - 1] > a[j]:
            # a swap counts two accesses, like in the built-in algorithms
            a.swap(j - 1, j)
            j -= 1
