resource "velmora_vpc" "egress" {
  name       = "egress"
  cidr_block = "10.13.0.0/16"
}

resource "velmora_subnet" "public" {
  name   = "egress-public"
  vpc_id = velmora_vpc.egress.id
  type   = "public"
}

resource "velmora_floating_ip" "egress" {}

resource "velmora_nat_gateway" "example" {
  vpc_id         = velmora_vpc.egress.id
  subnet_id      = velmora_subnet.public.id
  floating_ip_id = velmora_floating_ip.egress.id
}
