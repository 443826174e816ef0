resource "velmora_vpc" "resolver" {
  name       = "resolver"
  cidr_block = "10.22.0.0/16"
}

resource "velmora_floating_ip" "resolver" {}

resource "velmora_dns_resolver_inbound_endpoint" "example" {
  vpc_id         = velmora_vpc.resolver.id
  floating_ip_id = velmora_floating_ip.resolver.id
  allowed_cidrs  = ["192.168.0.0/16"]
}
