resource "velmora_instance_type" "example" {
  name              = "c2.xlarge"
  vcpus             = 4
  memory_bytes      = 8589934592
  architecture      = "amd64"
  hypervisor_driver = "libvirt-kvm"
}
