# A key pair, an instance type and an instance, launched from an image found
# through a data source. The provider block stays empty: the connection
# comes from VELMORA_ENDPOINT, VELMORA_TOKEN and VELMORA_PROJECT (or from a
# profile in the shared configuration file), so the same configuration runs
# against the local fake platform and against a real installation.
terraform {
  required_providers {
    velmora = {
      source  = "registry.velmora.test/velmora-works/velmora"
      version = "0.16.5"
    }
  }
}

provider "velmora" {}

variable "image_id" {
  description = "Image to launch; the platform's catalogue image by default."
  type        = string
  default     = "img-ubuntu-24-04-amd64"
}

variable "public_key" {
  description = "OpenSSH public key to log in with."
  type        = string
  default     = "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAID676I50z+1DsGLR0FwSJDQR8bpiQy8qkfkQzi6uZkIj quickstart"
}

variable "hypervisor_driver" {
  description = "Driver that launches the instance type (libvirt-kvm, cloud-hypervisor, firecracker or fake)."
  type        = string
  default     = "fake"
}

data "velmora_compute_image" "base" {
  id = var.image_id
}

resource "velmora_key_pair" "admin" {
  name       = "quickstart-admin"
  public_key = var.public_key
}

resource "velmora_instance_type" "small" {
  name              = "qs1.small"
  vcpus             = 2
  memory_bytes      = 4294967296
  architecture      = data.velmora_compute_image.base.architecture
  hypervisor_driver = var.hypervisor_driver
}

resource "velmora_instance" "web" {
  name          = "quickstart-web"
  image_id      = data.velmora_compute_image.base.id
  instance_type = velmora_instance_type.small.name
  key_pair_name = velmora_key_pair.admin.name
  tags = {
    app = "quickstart"
  }
}

output "image" {
  value = "${data.velmora_compute_image.base.name} (${data.velmora_compute_image.base.architecture})"
}

output "key_pair_fingerprint" {
  value = velmora_key_pair.admin.fingerprint
}

output "instance_id" {
  value = velmora_instance.web.id
}

output "instance_state" {
  value = velmora_instance.web.state
}

output "private_ip" {
  value = velmora_instance.web.private_ip
}
