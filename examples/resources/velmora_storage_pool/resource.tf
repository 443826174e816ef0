resource "velmora_storage_pool" "example" {
  name  = "nvme-fast"
  disks = ["/dev/nvme1n1", "/dev/nvme2n1"]
}
